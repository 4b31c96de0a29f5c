// The learner's own books of one library ("userbook_choice/<head><name>.usd") and the
// rules that keep them in step with the library.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "names.h"

namespace pellacor::practice {

// The wrong-question book's own name.
QString wrongBookName();

// "<library file name without directory and its last four characters>-".
QString bookHead(const QString& qtLibFile);

// learnerDir + "/userbook_choice/" + head + name + ".usd".
QString bookFilePath(const QString& learnerDir, const QString& qtLibFile, const QString& name);

// The books of a library: full paths of "<head>*.usd" in the book folder, sorted by name.
QStringList booksOfLibrary(const QString& learnerDir, const QString& qtLibFile);

// The book's own name of a book file: the part between the first "-" and ".usd".
QString bookOwnName(const QString& bookFile);

// Why a book name cannot be used: the common name rule (names.h), applied before anything is written.
using BookNameProblem = NameProblem;
inline BookNameProblem checkBookName(const QString& trimmedName) { return checkName(trimmedName); }

// The entries of a book after the records `deletedAscending` were removed from its library:
// deleted numbers go, every other number m drops by the count of deleted numbers below m.
std::vector<int32_t> renumberBook(const std::vector<int32_t>& entries, const std::vector<int32_t>& deletedAscending);

// A book without the given numbers, order kept.
std::vector<int32_t> withoutNumbers(const std::vector<int32_t>& entries, const std::vector<int32_t>& removedAscending);

}  // namespace pellacor::practice
