/*
 * Builds the file names of a learner's books for one library and keeps book contents in step when
 * library records are removed. Every book of a library shares the head "<library name minus its
 * last four characters>-" and lives in the userbook folder. booksOfLibrary finds a library's books
 * by that head, and bookOwnName recovers a book's own name from its file name.
 */
#include "books.h"

#include <QDir>

#include <algorithm>

#include "program/learner_files.h"

namespace pellacor::practice {

QString wrongBookName() { return QStringLiteral("错题本"); }

QString bookHead(const QString& qtLibFile) {
  const QString name = baseFileName(qtLibFile);
  // The last four characters are assumed to be the extension; a name shorter than four gives just
  // "-".
  return name.left(std::max<qsizetype>(0, name.size() - 4)) + u'-';
}

QString bookFilePath(const QString& learnerDir, const QString& qtLibFile, const QString& name) {
  return userbookDir(learnerDir) + u'/' + bookHead(qtLibFile) + name + QStringLiteral(".usd");
}

QStringList booksOfLibrary(const QString& learnerDir, const QString& qtLibFile) {
  QDir dir(userbookDir(learnerDir));
  const QString head = bookHead(qtLibFile);
  QStringList books;
  // The head may hold wildcard characters of its own; compare names instead of globbing them.
  for (const QString& f : dir.entryList({QStringLiteral("*.usd")}, QDir::Files, QDir::Name))
    if (f.startsWith(head)) books << dir.filePath(f);
  return books;
}

QString bookOwnName(const QString& bookFile) {
  const QString name = baseFileName(bookFile);
  const qsizetype dash = name.indexOf(u'-');
  const qsizetype end = name.endsWith(QStringLiteral(".usd"), Qt::CaseInsensitive) ? name.size() - 4 : name.size();
  // With no dash the name is empty; "grammar-mine.usd" gives "mine".
  return dash < 0 ? QString() : name.mid(dash + 1, end - dash - 1);
}

// deletedAscending must be sorted. For example, entries {3,5,9} with deleted {2,5} become {2,7}: 5
// is dropped, 3 has one deleted number below it, and 9 has two.
std::vector<int32_t> renumberBook(const std::vector<int32_t>& entries, const std::vector<int32_t>& deletedAscending) {
  std::vector<int32_t> out;
  out.reserve(entries.size());
  for (int32_t m : entries) {
    auto it = std::lower_bound(deletedAscending.begin(), deletedAscending.end(), m);
    if (it != deletedAscending.end() && *it == m) continue;
    out.push_back(m - static_cast<int32_t>(it - deletedAscending.begin()));
  }
  return out;
}

std::vector<int32_t> withoutNumbers(const std::vector<int32_t>& entries, const std::vector<int32_t>& removedAscending) {
  std::vector<int32_t> out;
  out.reserve(entries.size());
  for (int32_t m : entries)
    if (!std::binary_search(removedAscending.begin(), removedAscending.end(), m)) out.push_back(m);
  return out;
}

}  // namespace pellacor::practice
