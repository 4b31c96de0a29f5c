/*
 * Builds and queries the question catalogue kept in a TreeModel. Each node key joins a type head,
 * a four-digit running number and, for file nodes, "|" followed by the file name. The running
 * number is passed by reference and advanced once per node added, so keys stay distinct across
 * calls. kindOf, bookFileOfKey and libraryFileOfNode read those keys back. The delete functions
 * remove learner files under userbook_choice first and then only the nodes whose files were
 * removed.
 */
#include "catalogue/model/catalogue_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "grammar/guide_tree.h"

namespace pellacor {

// A substring test, so an import key with a dash after its head still counts.
bool isBookKey(const QString& key) { return key.contains(kDigestChoice) || key.contains(kImportChoice); }

// 7 becomes "0007"; numbers of five or more digits are not cut.
QString runningText(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QString bookNodeText(const QString& fileName, int count) {
  // The last four characters are dropped whatever they are ("name.usd" becomes "name"), and a name
  // shorter than four becomes empty.
  QString name = fileName.left(qMax<qsizetype>(0, fileName.size() - 4));
  return count < 0 ? name : name + QStringLiteral("(%1题)").arg(count);
}

QStringList listFiles(const QString& folder, const QString& extension) {
  QDir dir(folder);
  dir.setNameFilters({QStringLiteral("*.") + extension});
  dir.setFilter(QDir::Files);
  dir.setSorting(QDir::Name);
  return dir.entryList();
}

QString sourceLibraryOfBook(const QString& installDir, const QString& learnerDir, const QString& bookFile) {
  QString name = baseFileName(bookFile);
  // The text before the first dash names the library: "Lib1-verbs.usd" gives "Lib1". Without a
  // dash the whole name is used, because a negative length returns the whole string.
  QString library = name.left(name.indexOf(u'-'));
  QString installed = QStringLiteral("qtlib/") + library + QStringLiteral(".dat");
  if (!library.isEmpty() && QFileInfo(installDir + u'/' + installed).isFile()) return installed;
  return fileInFolder(userbookDir(learnerDir), library + QStringLiteral(".imp"));
}

void Catalogue::addLibraries(const std::vector<LibraryEntry>& libraries, int& runningNumber) {
  for (const auto& lib : libraries)
    tree.add(-1, kLibraryKeyHead + runningText(runningNumber++) + u'|' + lib.dataFile, lib.caption, kClosedFolder,
             kOpenFolder);
  digestRoot = tree.add(-1, QStringLiteral("CLAS_DigestQtLib") + runningText(runningNumber++), kDigestLibRoot,
                        kClosedFolder, kOpenFolder);
  importRoot = tree.add(-1, QStringLiteral("CLAS_ImportQtLib") + runningText(runningNumber++), kImportLibRoot,
                        kClosedFolder, kOpenFolder);
}

void Catalogue::addBookFiles(const QString& learnerDir, bool withImports, const BookCounter& count,
                             int& runningNumber) {
  QString folder = userbookDir(learnerDir);
  for (const QString& f : listFiles(folder, QStringLiteral("usd")))
    tree.add(digestRoot, kDigestChoice + runningText(runningNumber++) + u'|' + f, bookNodeText(f, count(f)),
             kBookImage);
  // Books are always listed; imported libraries only when withImports is set.
  if (!withImports) return;
  for (const QString& f : listFiles(folder, QStringLiteral("imp")))
    tree.add(importRoot, kImportChoice + runningText(runningNumber++) + u'|' + f, bookNodeText(f, count(f)),
             kBookImage);
}

int Catalogue::addBook(const QString& type, const QString& bookFile, int count, int& runningNumber) {
  QString name = baseFileName(bookFile);
  if (type == kDigestChoice)
    return tree.add(digestRoot, kDigestChoice + runningText(runningNumber++) + u'|' + name, bookNodeText(name, count),
                    kBookImage);
  if (type == kImportChoice)
    return tree.add(importRoot, kImportChoice + u'-' + runningText(runningNumber++) + u'|' + name,
                    bookNodeText(name, count), kBookImage);
  // An unknown type adds nothing and uses no running number.
  return -1;
}

NodeKind Catalogue::kindOf(int node) const {
  // The roots are tested before the keys, and book keys before the library head. Any other node is
  // a category, and its text's count decides between the two chapter kinds: "(0" marks an empty
  // one.
  if (!tree.isValid(node)) return NodeKind::None;
  if (node == digestRoot) return NodeKind::DigestRoot;
  if (node == importRoot) return NodeKind::ImportRoot;
  const TreeNode& n = tree.node(node);
  if (n.key.contains(kDigestChoice)) return NodeKind::Book;
  if (n.key.contains(kImportChoice)) return NodeKind::ImportedLibrary;
  if (n.key.startsWith(kLibraryKeyHead)) return NodeKind::Library;
  // A category's text carries its count, written by appendCategoryCounts or the guide's tree.
  return n.text.contains(QStringLiteral("(0题")) ? NodeKind::EmptyChapter : NodeKind::Chapter;
}

int Catalogue::findBookNode(const QString& fileName) const {
  // The leading "|" keeps "b.usd" from matching a key for "ab.usd"; the first match wins.
  return tree.findKeyContaining(u'|' + baseFileName(fileName), Qt::CaseInsensitive);
}

QString Catalogue::bookFileOfKey(const QString& key) {
  qsizetype bar = key.indexOf(u'|');
  return bar < 0 ? QString() : key.mid(bar + 1);
}

QString Catalogue::libraryFileOfNode(int node, const QString& installDir, const QString& learnerDir) const {
  if (!tree.isValid(node)) return {};
  QString file = bookFileOfKey(tree.node(node).key);
  if (file.isEmpty()) return {};
  // An imported library resolves inside the learner's folder and a user book to its source
  // library; any other key's file is returned as it stands.
  if (isImportedLibrary(file)) return fileInFolder(userbookDir(learnerDir), file);
  if (isBookFile(file)) return sourceLibraryOfBook(installDir, learnerDir, file);
  return file;
}

QString Catalogue::librarySelectionProblem(int node) const {
  if (tree.isValid(node) && node == digestRoot)
    return QStringLiteral("请先双击展开“您摘录的题库”目录,然后选择里面具体一个题库");
  if (tree.isValid(node) && node == importRoot)
    return QStringLiteral("请先双击展开“您自建的题库”目录,然后选择里面具体一个题库");
  // A node without "|" in its key names no file, so it gets the general message.
  if (!tree.isValid(node) || bookFileOfKey(tree.node(node).key).isEmpty())
    return QStringLiteral("请先在习题目录中选中一个题库，然后才能进行本操作。");
  return {};
}

int findTreeNode(const TreeModel& tree, const QString& grammarId) { return tree.findKeyContaining(u'|' + grammarId); }

void appendCategoryCounts(Catalogue& catalogue, const TreeModel& article, const std::function<int(int)>& countUnder) {
  // Only top-level nodes are counted. The digest root is skipped, and so is any text already
  // holding a count, so a second call adds nothing.
  for (int node : catalogue.tree.topLevel()) {
    if (node == catalogue.digestRoot) continue;
    const TreeNode& n = catalogue.tree.node(node);
    if (n.text.contains(QStringLiteral("题)"))) continue;
    int articleNode = article.findKey(n.key);
    int count = articleNode < 0 ? 0 : countUnder(articleNode);
    catalogue.tree.setText(node, n.text + QStringLiteral("(%1题)").arg(count));
  }
}

bool deleteBookFile(const QString& learnerDir, const QString& fileName) {
  QString path = fileInFolder(userbookDir(learnerDir), fileName);
  return !path.isEmpty() && QFile::remove(path);
}

QStringList deleteImportedLibrary(const QString& learnerDir, const QString& libraryFile) {
  QStringList deleted;
  QString folder = userbookDir(learnerDir);
  QFileInfo lib(libraryFile);
  QString name = baseFileName(libraryFile);
  // Only the learner's own imported libraries may go; installed ones are read-only data.
  if (fileInFolder(folder, name).isEmpty() || !lib.isFile() ||
      lib.absoluteDir().canonicalPath() != QDir(folder).canonicalPath())
    return deleted;
  if (!QFile::remove(lib.absoluteFilePath())) return deleted;
  deleted << name;
  QString progress = progressFileOf(learnerDir, name);
  // A progress file that fails to go is not reported and does not stop the deletion.
  if (QFileInfo::exists(progress)) QFile::remove(progress);
  // Books of this library are "<library>-<book>.usd"; a longer library name is another library.
  QString head = name.left(qMax<qsizetype>(0, name.size() - 4)) + u'-';
  for (const QString& book : listFiles(folder, QStringLiteral("usd")))
    if (book.startsWith(head, Qt::CaseInsensitive) && QFile::remove(folder + u'/' + book)) deleted << book;
  return deleted;
}

void deleteBookAndNodes(Catalogue& catalogue, const QString& learnerDir, const QString& bookFile,
                        const QString& libraryFile) {
  auto removeNodeOf = [&](const QString& name) {
    int node = catalogue.findBookNode(name);
    if (node >= 0) catalogue.tree.remove(node);
  };
  // With a book given, only that book goes, and its node goes only when the file was removed.
  if (!bookFile.isEmpty()) {
    QString name = baseFileName(bookFile);
    if (deleteBookFile(learnerDir, name)) removeNodeOf(name);
    return;
  }
  for (const QString& name : deleteImportedLibrary(learnerDir, libraryFile)) removeNodeOf(name);
}

}  // namespace pellacor
