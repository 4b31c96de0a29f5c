/*
 * Reads, writes and checks the learner's mark files. parseMarkFile and formatMarkFile handle the
 * text, and MarkStore converts to and from GBK at the file; append and remove read the whole list,
 * change it and write the file back whole. A mark's number links three places: the file record,
 * the document anchor from markAnchorName and the tree key from markNodeKey, which
 * parseMarkNodeKey reads back. Marked copies of documents are kept in the same folder as the mark
 * files.
 */
#include "grammar/page_marks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "catalogue/model/catalogue_io.h"
#include "practice/names.h"
#include "program/gbk_text.h"

namespace pellacor {

QStringList markColourNames() {
  return {QStringLiteral("红"), QStringLiteral("绿"), QStringLiteral("蓝"), QStringLiteral("棕"), QStringLiteral("紫")};
}

QString markColour(int index) {
  static const char* colours[kMarkColourCount] = {"#FF0000", "#008000", "#0000FF", "#CC3300", "#FF00FF"};
  // An index out of range is clamped: -1 gives "#FF0000", 7 gives "#FF00FF".
  return QString::fromLatin1(colours[qBound(0, index, kMarkColourCount - 1)]);
}

namespace {

// A whole decimal number without sign or blanks; -1 otherwise.
int plainNumber(const QString& s) {
  // At most nine digits, so toInt cannot overflow an int.
  if (s.isEmpty() || s.size() > 9) return -1;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return -1;
  return s.toInt();
}

}  // namespace

std::vector<PageMark> parseMarkFile(const QString& text) {
  QStringList lines = text.split(u'\n');
  // Trimming also removes the CR of the file's CR LF line ends.
  for (QString& l : lines) l = l.trimmed();
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  std::vector<PageMark> marks;
  auto taken = [&](const PageMark& m) {
    return std::any_of(marks.begin(), marks.end(),
                       [&](const PageMark& o) { return o.number == m.number || o.name == m.name; });
  };
  // A bad record moves the window by one line. With lines "a","x","1","b","2","0": "x" is no
  // number, then colour "b" fails, then number "b" fails, and at the fourth line "b",2,0 is taken.
  for (qsizetype i = 0; i + 2 < lines.size();) {
    PageMark m{lines[i], plainNumber(lines[i + 1]), plainNumber(lines[i + 2])};
    // A "|" would break the tree keys built from the name; numbers start at 1, and a repeated name
    // or number is treated like damage.
    bool valid = !m.name.isEmpty() && !m.name.contains(u'|') && m.number >= 1 && m.colour >= 0 &&
                 m.colour < kMarkColourCount && !taken(m);
    if (!valid) {
      ++i;
      continue;
    }
    marks.push_back(m);
    i += 3;
  }
  return marks;
}

QString formatMarkFile(const std::vector<PageMark>& marks) {
  QString out;
  for (const PageMark& m : marks)
    out += m.name + QStringLiteral("\r\n") + QString::number(m.number) + QStringLiteral("\r\n") +
           QString::number(m.colour) + QStringLiteral("\r\n");
  return out;
}

QString markAnchorName(int number) { return QStringLiteral("usrbmk_") + QString::number(number); }

QString markNodeKey(const QString& grammarId, const PageMark& mark) {
  return grammarId + u'|' + QString::number(mark.number) + u'-' + QString::number(mark.colour);
}

bool parseMarkNodeKey(const QString& key, QString* grammarId, int* number) {
  qsizetype bar = key.indexOf(u'|');
  // The dash is searched after the bar, so ids that hold a dash work: "03-012|2-1" gives id
  // "03-012" and number 2.
  qsizetype dash = bar < 0 ? -1 : key.indexOf(u'-', bar);
  if (dash < 0) return false;
  int n = plainNumber(key.mid(bar + 1, dash - bar - 1));
  // An empty or non-numeric number part gives -1 and fails here.
  if (n < 1) return false;
  *grammarId = key.left(bar);
  *number = n;
  return true;
}

int nextMarkNumber(const std::vector<PageMark>& marks) {
  int highest = 0;
  // Numbers are not reused: an empty list gives 1, and marks 1 and 3 give 4.
  for (const PageMark& m : marks) highest = std::max(highest, m.number);
  return highest + 1;
}

QString proposedMarkName(const QString& caption, const std::vector<PageMark>& marks) {
  return caption + u'-' + QString::number(nextMarkNumber(marks));
}

QString markNameProblem(const QString& name, const std::vector<PageMark>& marks) {
  if (name.isEmpty()) return QStringLiteral("您还没有给标记起名字");
  if (name.contains(u'|')) return QStringLiteral("标记名字中不能有“|”字符");
  if (const NameProblem problem = checkStoredName(name); problem != NameProblem::None)
    return nameProblemText(problem, QStringLiteral("标记名字"));
  if (std::any_of(marks.begin(), marks.end(), [&](const PageMark& m) { return m.name == name; }))
    return QStringLiteral("您起的标记名字和已有的标记名字重复了");
  return {};
}

QString MarkStore::markFilePath(const QString& grammarId) const {
  return folder_ + u'/' + grammarId + QStringLiteral(".bmk");
}

std::optional<std::vector<PageMark>> MarkStore::read(const QString& grammarId) const {
  // A few dozen bytes a mark: a larger file is damaged and is not read.
  constexpr qint64 kMaxMarkFileBytes = 1 << 20;
  QFile f(markFilePath(grammarId));
  // A missing file means no marks, which is distinct from nullopt for a file that is there but
  // unreadable.
  if (!f.exists()) return std::vector<PageMark>{};
  if (refuseIfLarger(f.fileName(), kMaxMarkFileBytes) || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  return parseMarkFile(fromGbk(f.readAll()));
}

std::vector<MarkStore::Listed> MarkStore::listAll() const {
  std::vector<Listed> all;
  const QStringList files = QDir(folder_).entryList({QStringLiteral("*.bmk")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    // The ".bmk" ending is cut off to give the id; files that cannot be read add no marks.
    QString id = file.chopped(4);
    for (const PageMark& m : read(id).value_or(std::vector<PageMark>{})) all.push_back({id, m});
  }
  return all;
}

bool MarkStore::write(const QString& grammarId, const std::vector<PageMark>& marks) const {
  auto bytes = toGbk(formatMarkFile(marks));
  // A list that cannot be encoded in GBK fails here, before the folder or file is touched.
  if (!bytes) return false;
  QDir().mkpath(folder_);
  return writeWholeFile(markFilePath(grammarId), *bytes);
}

bool MarkStore::append(const QString& grammarId, const PageMark& mark) {
  auto marks = read(grammarId);
  // An unreadable file is left as it is rather than overwritten with the one new mark.
  if (!marks) return false;
  marks->push_back(mark);
  return write(grammarId, *marks);
}

int MarkStore::remove(const QString& grammarId, int number) {
  if (!QFileInfo::exists(markFilePath(grammarId))) return -1;
  auto marks = read(grammarId);
  if (!marks) return -1;
  std::erase_if(*marks, [&](const PageMark& m) { return m.number == number; });
  // Removing the last mark deletes the file and gives 0. A number not in the list writes the same
  // marks back.
  if (marks->empty()) return QFile::remove(markFilePath(grammarId)) ? 0 : -1;
  return write(grammarId, *marks) ? static_cast<int>(marks->size()) : -1;
}

QString MarkStore::markedCopyPath(const QString& documentFileName) const { return folder_ + u'/' + documentFileName; }

bool MarkStore::saveMarkedCopy(const QString& documentFileName, const QString& bodyHtml) const {
  QDir().mkpath(folder_);
  return writeScrambledPage(markedCopyPath(documentFileName), bodyHtml);
}

void MarkStore::deleteMarkedCopy(const QString& documentFileName) const {
  QFile::remove(markedCopyPath(documentFileName));
}

}  // namespace pellacor
