// The library calls a practice run makes, behind one small interface so that the session's
// rules can be driven in tests with the real engine or with a stand-in.
// Paths and texts are QStrings here; the implementation converts them to GBK at the boundary.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pellacor::practice {

// Which icons a rendered page carries.
struct PageIcons {
  bool remove = false;   // delete icons (user books and imports)
  bool digest = false;   // extract icons
  bool grammar = false;  // grammar-link icons (grammar product)
  bool modify = false;   // edit icons (vocabulary-exam product)
};

// A whole question as the editor sees it.
struct WholeQuestion {
  int answer = 0;
  QString stem;
  QString choices;  // choice texts joined with "|"
  QString comment;
};

struct ExportRequest {
  QString outputPath;
  bool answerBelow = false;
  bool withComment = false;
  bool keepSource = false;
  int startNo = -1;
  QString style;  // "opExportOri", "opExportFill" or "opExportSentence"
};

class PracticeEngine {
 public:
  virtual ~PracticeEngine() = default;

  // Opens a library for reading and writing ("r+b"), or for reading only when it cannot be
  // written; a handle above 0, or -1.
  virtual int open(const QString& path, bool scrambled) = 0;
  virtual void close(int h) = 0;
  virtual int recordCount(int h) = 0;
  virtual std::vector<int32_t> answers(int h, int count) = 0;

  // Question numbers of an index by grammar codes (none = any) and class range, optionally
  // restricted to the members of `book`. -1 when the index cannot be read.
  virtual int choseQts(const QString& idxPath, const std::vector<int32_t>& grammarCodes, int classMin, int classMax,
                       const std::vector<int32_t>* book, std::vector<int32_t>* out) = 0;
  virtual void shuffle(std::vector<int32_t>& a) = 0;

  // Renders the questions of the count-first `list` into out (capacity bytes, terminator
  // included). The number rendered, or -1 when the page did not fit.
  virtual int renderPage(int h, char* out, int capacity, const int32_t* list, const PageIcons& icons,
                         const int32_t* recorded) = 0;
  // The redo page: grammar links always, no extract and no edit icons, no earlier answers.
  virtual int renderRedoPage(int h, char* out, int capacity, const int32_t* list, bool removeIcons) = 0;

  virtual int closeAndDeleteQts(int h, const std::vector<int32_t>& ascending) = 0;
  virtual int exportQuestions(int h, const ExportRequest& request, const std::vector<int32_t>& list) = 0;

  virtual QString comment(int h, int n) = 0;
  virtual void setComment(int h, int n, const QString& text) = 0;
  // The learner's note n of a comment file; nullopt when the file cannot be read.
  virtual std::optional<QString> userComment(const QString& path, int n) = 0;
  virtual bool writeUserComment(const QString& path, int n, const QString& text) = 0;

  virtual std::optional<WholeQuestion> wholeQuestion(int h, int n) = 0;
  // 1 when written; below 1 when the library refuses it.
  virtual int setWholeQuestion(int h, int n, const WholeQuestion& q) = 0;

  // The completed sentence of a rendered stem and choice text.
  virtual QString sentence(const QString& stemText, const QString& choiceText) = 0;
};

}  // namespace pellacor::practice
