// The rules of the question search: the learner's text as terms, the engine's term list with
// variant forms, the libraries offered, the search itself and what it reports. No widgets.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

#include "corvalis2013.h"

namespace pellacor {
struct ProgramState;
}

namespace pellacor::wordtools {

// The engine searches this many terms at most in one go; more are searched after a question.
constexpr int kTermLimit = 200;

// One term a line, blanks at both ends removed. Empty lines are dropped: the engine's list ends
// at an empty term, so one empty line would silently drop every term after it.
QStringList splitTerms(const QString& text);

// A phrase (blank, apostrophe or hyphen) widens only its first word by variant forms.
bool looksLikePhrase(const QString& text);

// The engine's search flags: 1 stem, 2 every choice, 4 only the answer, 8 the comment.
int searchFlags(bool problem, bool choice, bool onlyAnswer, bool comment);

// The question asked before searching more than kTermLimit terms.
QString tooManyTermsQuestion(const QStringList& terms);

// The practice window's caption for the questions found.
QString practiceCaption(const QStringList& terms);

// The libraries the dialog offers: the product's own, then the learner's imported libraries.
struct SearchBook {
  QString text;      // what the list shows
  QString dataFile;  // relative to InstallDir for the product's libraries, absolute for imports
};
QVector<SearchBook> searchBooks(const ProgramState& state);

// The entry selected when the dialog opens: the library the main window has selected (unless
// the command line opened the dialog), else the one searched last, else the first.
int initialBook(const QVector<SearchBook>& books, const QString& curQtLibFile, bool fromCommandLine,
                const QString& defaultSearchBook);

// The double-zero-terminated term list of the engine; each term widened by the variant forms
// of its first word when asked and the index knows it. Terms GBK cannot express find nothing
// and are left out.
QByteArray buildTermList(const QStringList& terms, bool withVariants, const QString& variantIndex);

struct SearchResult {
  bool opened = false;
  QList<int> questions;  // ascending record positions
  int notFound = 0;      // terms that found nothing
};
// Opens the library (scrambled when its name ends in "dat"), searches and closes it.
SearchResult searchLibrary(const QString& dataFile, const QByteArray& termList, int flags, const QString& notFoundFile,
                           const vcProgress* progress);

// Text of a file written by a learner or a sibling program: UTF-8 when it is valid UTF-8, else GBK.
QString decodeLearnerText(const QByteArray& bytes);

// The not-found file as the not-found window shows it: its lines trimmed, joined by CR LF.
std::optional<QString> readNotFoundWords(const QString& file);

// A words file of the command-line session: lines up to the first empty one, each trimmed and
// followed by CR LF; nullopt when it cannot be read or is far too large (refused unread, named
// to the learner).
std::optional<QString> readWordsFile(const QString& file);

}  // namespace pellacor::wordtools
