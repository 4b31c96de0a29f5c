// The vocabulary product's catalogue without its widgets: the three libraries, the learner's user
// books and imported libraries, the library counts and the deletions and resets of books.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "catalogue/model/catalogue_model.h"
#include "catalogue/model/practice_statistics.h"
#include "catalogue/model/record_maintenance.h"

namespace pellacor {

class VocabularyModel {
 public:
  void load(const QString& installDir, const QString& learnerDir, const std::vector<LibraryEntry>& libraries);

  Catalogue catalogue;
  int runningNumber = 0;

  // CurQtLibFile of a node: a path relative to InstallDir or inside userbook_choice; empty for roots.
  QString libraryFileOf(int node) const { return catalogue.libraryFileOfNode(node, installDir_, learnerDir_); }

  // Entries of a ".usd" book or questions of an ".imp" library, by file name in userbook_choice.
  int bookCount(const QString& fileName) const;
  // AddNewBook: a new user book counts its entries, an imported library shows the given count.
  int addBook(const QString& type, const QString& bookFile, int newQtNum);
  // RefreshUserbookInfo: recounts the first book node of the file; its index or -1.
  int refreshBook(const QString& bookFile);

  // DeleteBook: a user book's file and node, or (bookFile empty) an imported library with its
  // records, its books and their nodes. Nothing outside userbook_choice is deleted.
  void deleteBook(const QString& bookFile, const QString& libraryFile);

  // DeleteBookRecord: a user book's questions reset, or the library's records dropped.
  ResetResult resetRecords(const QString& bookFile, const QString& libraryFile) const {
    return resetLibraryRecords(learnerDir_, bookFile, libraryFile);
  }

  // WordsQtStatistic: the counts of a library (a path relative to InstallDir or absolute).
  LibraryCounts libraryCounts(const QString& libraryFile) const;

  const QString& learnerDir() const { return learnerDir_; }
  const QString& installDir() const { return installDir_; }

 private:
  QString absolute(const QString& libraryFile) const;

  QString installDir_;
  QString learnerDir_;
};

}  // namespace pellacor
