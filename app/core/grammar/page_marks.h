// The learner's coloured marks of grammar documents: the mark file of a point ("<id>.bmk" in
// the learner's folder "userguide", three CR LF lines a mark: name, number, colour index), the
// marked tree's keys, the name rules of the mark dialog, and the marked copies of documents.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "program/learner_files.h"

namespace pellacor {

struct PageMark {
  QString name;
  int number = 0;  // 1, 2, 3 ... within the point
  int colour = 0;  // index into the colour list
  bool operator==(const PageMark&) const = default;
};

// The colour list of the mark dialog and the text colours they stand for.
QStringList markColourNames();
QString markColour(int index);
inline constexpr int kMarkColourCount = 5;

// A mark file's records in file order. A record whose name, number or colour is not valid, or
// whose number or name repeats an earlier one, is dropped; reading goes on at the next line, so
// a damaged line loses only itself and the record it broke.
std::vector<PageMark> parseMarkFile(const QString& text);
QString formatMarkFile(const std::vector<PageMark>& marks);

// Anchor name of a mark in the document: "usrbmk_" + number.
QString markAnchorName(int number);
// Marked tree key: id + "|" + number + "-" + colour ("03-012|2-1").
QString markNodeKey(const QString& grammarId, const PageMark& mark);
bool parseMarkNodeKey(const QString& key, QString* grammarId, int* number);

// The number of the next mark (highest + 1) and the name proposed for it.
int nextMarkNumber(const std::vector<PageMark>& marks);
QString proposedMarkName(const QString& caption, const std::vector<PageMark>& marks);

// Why the dialog's "btOk" refuses a trimmed name, or empty: its own rules (a name, no "|", none
// of the point's marks by exact, case-sensitive comparison) and the rule for names kept in a
// file (names.h), so the name comes back unchanged from the mark file.
QString markNameProblem(const QString& name, const std::vector<PageMark>& marks);

inline const QString kMarkFileOpenError = QStringLiteral("书签文件打开错误 ");
inline const QString kMarkFileWriteError = QStringLiteral("书签文件写错误 ");

// The files of one learner's marks.
class MarkStore {
 public:
  explicit MarkStore(const QString& learnerDir) : folder_(userguideDir(learnerDir)) {}

  QString markFilePath(const QString& grammarId) const;
  // The point's marks (none without a file); nullopt when the file is there but unreadable or
  // far too large (refused unread).
  std::optional<std::vector<PageMark>> read(const QString& grammarId) const;

  struct Listed {
    QString grammarId;
    PageMark mark;
  };
  // Every mark of every point, by file name and then file order.
  std::vector<Listed> listAll() const;

  // Adds a mark at the end of the point's file, replacing the file whole; false when it
  // cannot be read or written (nothing changes then).
  bool append(const QString& grammarId, const PageMark& mark);
  // Removes the mark of that number: the marks left, or -1 when there is no file or it cannot be
  // read or written. The file goes when no mark is left.
  int remove(const QString& grammarId, int number);

  // The learner's marked copy of a document file name ("grm_03-012.htm").
  QString markedCopyPath(const QString& documentFileName) const;
  bool saveMarkedCopy(const QString& documentFileName, const QString& bodyHtml) const;
  void deleteMarkedCopy(const QString& documentFileName) const;

 private:
  bool write(const QString& grammarId, const std::vector<PageMark>& marks) const;
  QString folder_;
};

}  // namespace pellacor
