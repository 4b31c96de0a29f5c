// The practice engine on top of libcorvalis2013, reached through the library gateway.
#pragma once

#include "practice_engine.h"

namespace pellacor::practice {

// Practice engine whose every method calls libcorvalis2013 through the gateway. It holds no state
// of its own: files are named by the integer handles that open returns, and callers pass those
// back until close or closeAndDeleteQts.
class CorvalisEngine : public PracticeEngine {
 public:
  int open(const QString& path, bool scrambled) override;
  void close(int h) override;
  int recordCount(int h) override;
  std::vector<int32_t> answers(int h, int count) override;
  int choseQts(const QString& idxPath, const std::vector<int32_t>& grammarCodes, int classMin, int classMax,
               const std::vector<int32_t>* book, std::vector<int32_t>* out) override;
  void shuffle(std::vector<int32_t>& a) override;
  int renderPage(int h, char* out, int capacity, const int32_t* list, const PageIcons& icons,
                 const int32_t* recorded) override;
  int renderRedoPage(int h, char* out, int capacity, const int32_t* list, bool removeIcons) override;
  int closeAndDeleteQts(int h, const std::vector<int32_t>& ascending) override;
  int exportQuestions(int h, const ExportRequest& request, const std::vector<int32_t>& list) override;
  QString comment(int h, int n) override;
  void setComment(int h, int n, const QString& text) override;
  std::optional<QString> userComment(const QString& path, int n) override;
  bool writeUserComment(const QString& path, int n, const QString& text) override;
  std::optional<WholeQuestion> wholeQuestion(int h, int n) override;
  int setWholeQuestion(int h, int n, const WholeQuestion& q) override;
  QString sentence(const QString& stemText, const QString& choiceText) override;
};

}  // namespace pellacor::practice
