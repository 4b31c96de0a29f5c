/*
 * Drives backupLearnerFolder and restoreLearnerFolder on a fresh tree in a QTemporaryDir: a
 * learner folder data/anna.ile holding four files, and an empty usb folder to copy to. Each test
 * compares snapshots of whole trees, so a changed byte, a stray file or a leftover hidden
 * temporary folder shows up. A copy function that fails at its n-th call makes a copy break
 * midway, to check that a failure changes nothing. Symbolic links made with std::filesystem check
 * that links are reported in skippedLinks and never copied in either direction.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "program/record_copy.h"

namespace pellacor {
namespace {

namespace fs = std::filesystem;

// Everything below a folder: relative path -> file bytes, "<dir>" or "-> link target".
QMap<QString, QByteArray> snapshot(const QString& root) {
  QMap<QString, QByteArray> files;
  std::error_code ec;
  // The error_code forms make the walk stop at the first error instead of throwing; a root that
  // does not exist gives an empty map.
  for (fs::recursive_directory_iterator it(root.toStdString(), ec), end; !ec && it != end; it.increment(ec)) {
    QString rel = QDir(root).relativeFilePath(QString::fromStdString(it->path().string()));
    // The link test comes first: is_directory follows links, so a link to a folder would otherwise
    // read as "<dir>" and a link to a file as its target's bytes.
    if (it->is_symlink()) {
      files[rel] = "-> " + QByteArray::fromStdString(fs::read_symlink(it->path()).string());
    } else if (it->is_directory()) {
      files[rel] = "<dir>";
    } else {
      QFile f(QString::fromStdString(it->path().string()));
      files[rel] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
  }
  return files;
}

// Names in a folder that start with ".": the temporary folders a copy may have left.
QStringList hiddenEntries(const QString& dir) {
  // QDir::Hidden is needed, or names starting with a dot are not listed at all.
  return QDir(dir)
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
      .filter(QRegularExpression(QStringLiteral("^\\.")));
}

class RecordCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    learner_ = root(QStringLiteral("data/anna.ile"));
    write(QStringLiteral("data/anna.ile/newdedevir.dat.qtag"), "learner progress");
    write(QStringLiteral("data/anna.ile/records.htm"), "<html>learner</html>");
    write(QStringLiteral("data/anna.ile/userbook_choice/lib-wrong.usd"), "book");
    write(QStringLiteral("data/anna.ile/userguide/03-012.bmk"), "marks");
    QDir().mkpath(root(QStringLiteral("usb")));
  }
  QString root(const QString& rel) const { return dir_.filePath(rel); }
  void write(const QString& rel, const QByteArray& bytes) const {
    // Parent folders are made first, so a file can be placed at any depth; an ASSERT failing here
    // ends only this helper, not the test.
    QDir().mkpath(QFileInfo(root(rel)).path());
    QFile f(root(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // A copy function that fails at its n-th file, after copying the ones before.
  static CopyFileFn failingAt(int n, int* calls) {
    // calls is shared with the test so it can see how many files were tried; the n-th call returns
    // io_error without creating `to`, and later calls copy normally.
    return [n, calls](const fs::path& from, const fs::path& to) {
      if (++*calls == n) return std::make_error_code(std::errc::io_error);
      return copyRegularFile(from, to);
    };
  }

  QTemporaryDir dir_;
  QString learner_;
};

TEST_F(RecordCopyTest, BackupIsACompleteCopyAndASecondOneReplacesTheFirstWhole) {
  const QString backup = root(QStringLiteral("usb/anna.ile"));
  RecordCopyResult first = backupLearnerFolder(learner_, root(QStringLiteral("usb")), QStringLiteral("anna"));
  ASSERT_EQ(first.kind, RecordCopyResult::Done) << first.message.toStdString();
  // Whole snapshots are compared, so any extra or missing entry fails too.
  EXPECT_EQ(snapshot(backup), snapshot(learner_));

  // Between the two: the learner's records change and a file goes away.
  write(QStringLiteral("data/anna.ile/newdedevir.dat.qtag"), "newer progress");
  QFile::remove(root(QStringLiteral("data/anna.ile/records.htm")));
  // A trailing separator on the chosen folder makes no difference.
  RecordCopyResult second = backupLearnerFolder(learner_, root(QStringLiteral("usb/")), QStringLiteral("anna"));
  ASSERT_EQ(second.kind, RecordCopyResult::Done);
  EXPECT_EQ(snapshot(backup), snapshot(learner_));
  // records.htm was removed from the learner folder, so its absence shows the earlier backup was
  // replaced whole, not merged into.
  EXPECT_FALSE(QFile::exists(backup + QStringLiteral("/records.htm")));
  EXPECT_TRUE(hiddenEntries(root(QStringLiteral("usb"))).isEmpty());
  // Times survive the copy: a learner can tell an old backup from a new one.
  EXPECT_EQ(QFileInfo(backup + QStringLiteral("/newdedevir.dat.qtag")).lastModified(),
            QFileInfo(learner_ + QStringLiteral("/newdedevir.dat.qtag")).lastModified());
}

TEST_F(RecordCopyTest, BackupRefusesTargetsThatOverlapTheLearnerFolder) {
  // A folder deeper inside the learner folder, to be chosen as a target.
  QDir().mkpath(root(QStringLiteral("data/anna.ile/userguide/deep")));
  // The learner folder itself (its data directory chosen), a folder inside it, and a path
  // reaching it through "..".
  for (const QString& chosen :
       {root(QStringLiteral("data")), learner_, root(QStringLiteral("data/anna.ile/userguide/deep")),
        root(QStringLiteral("usb/../data"))}) {
    // The snapshot spans the whole temporary tree, so a refusal that wrote anywhere would show.
    const auto before = snapshot(root(QString()));
    RecordCopyResult r = backupLearnerFolder(learner_, chosen, QStringLiteral("anna"));
    EXPECT_EQ(r.kind, RecordCopyResult::Refused) << chosen.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("学习记录文件夹")));
    EXPECT_EQ(snapshot(root(QString())), before) << chosen.toStdString();
  }
  // A file where the backup folder would go is not a backup to replace.
  write(QStringLiteral("usb/anna.ile"), "a document");
  RecordCopyResult r = backupLearnerFolder(learner_, root(QStringLiteral("usb")), QStringLiteral("anna"));
  EXPECT_EQ(r.kind, RecordCopyResult::Refused);
  // The message names the entry that stands in the way.
  EXPECT_TRUE(r.message.contains(QStringLiteral("anna.ile")));
}

TEST_F(RecordCopyTest, AFailedBackupLeavesTheEarlierBackupAsItWas) {
  ASSERT_EQ(backupLearnerFolder(learner_, root(QStringLiteral("usb")), QStringLiteral("anna")).kind,
            RecordCopyResult::Done);
  const auto earlier = snapshot(root(QStringLiteral("usb")));
  write(QStringLiteral("data/anna.ile/newdedevir.dat.qtag"), "newer progress");
  int calls = 0;
  // The third copy fails; the first two have copied files into the new copy by then.
  RecordCopyResult r =
      backupLearnerFolder(learner_, root(QStringLiteral("usb")), QStringLiteral("anna"), failingAt(3, &calls));
  EXPECT_EQ(r.kind, RecordCopyResult::Failed);
  EXPECT_EQ(r.message, kCopyFailedMessage);
  // Copying stops at the first failure: the learner folder holds a fourth file, and it is never
  // tried.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(snapshot(root(QStringLiteral("usb"))), earlier);  // no temporary folder either

  // A chosen folder that is gone fails as a copy does.
  EXPECT_EQ(backupLearnerFolder(learner_, root(QStringLiteral("gone")), QStringLiteral("anna")).kind,
            RecordCopyResult::Failed);
}

TEST_F(RecordCopyTest, RestoreReplacesTheBackedUpFilesAndKeepsTheOthers) {
  // The backup differs from the learner folder in one file it shares and one it alone has.
  write(QStringLiteral("usb/anna.ile/newdedevir.dat.qtag"), "backed-up progress");
  write(QStringLiteral("usb/anna.ile/userbook_choice/lib-old.usd"), "old book");
  write(QStringLiteral("data/anna.ile/userbook_choice/lib-new.usd"), "new book");
  auto expected = snapshot(learner_);
  expected[QStringLiteral("newdedevir.dat.qtag")] = "backed-up progress";
  // lib-new.usd, which the backup lacks, stays in the expected tree untouched.
  expected[QStringLiteral("userbook_choice/lib-old.usd")] = "old book";

  RecordCopyResult r = restoreLearnerFolder(root(QStringLiteral("usb")), QStringLiteral("anna"), learner_);
  ASSERT_EQ(r.kind, RecordCopyResult::Done) << r.message.toStdString();
  EXPECT_EQ(snapshot(learner_), expected);
  // No temporary folder is left beside the learner folder.
  EXPECT_TRUE(hiddenEntries(root(QStringLiteral("data"))).isEmpty());
}

TEST_F(RecordCopyTest, RestoreRefusesAFolderWithoutThisLearnersBackup) {
  // Another learner's backup in the same folder does not count for anna.
  write(QStringLiteral("usb/ben.ile/newdedevir.dat.qtag"), "ben's progress");
  const auto before = snapshot(root(QString()));
  RecordCopyResult r = restoreLearnerFolder(root(QStringLiteral("usb")), QStringLiteral("anna"), learner_);
  EXPECT_EQ(r.kind, RecordCopyResult::Refused);
  EXPECT_TRUE(r.message.contains(QStringLiteral("anna.ile"))) << r.message.toStdString();
  // The message names the folder that was searched.
  EXPECT_TRUE(r.message.contains(root(QStringLiteral("usb"))));
  // The learner's own data directory holds the learner folder itself, not a backup of it.
  RecordCopyResult self = restoreLearnerFolder(root(QStringLiteral("data")), QStringLiteral("anna"), learner_);
  EXPECT_EQ(self.kind, RecordCopyResult::Refused);
  EXPECT_EQ(snapshot(root(QString())), before);
}

TEST_F(RecordCopyTest, ARestoreThatFailsMidwayLeavesTheLearnerFolderByteIdentical) {
  // Makes each of the first four file copies fail in turn, one restore per pass.
  for (int n = 1; n <= 4; ++n) {
    // The backup is written anew on each pass, with contents unlike the learner's, so a partly
    // applied restore would change the snapshot.
    write(QStringLiteral("usb/anna.ile/newdedevir.dat.qtag"), "backed-up progress");
    write(QStringLiteral("usb/anna.ile/records.htm"), "<html>backup</html>");
    write(QStringLiteral("usb/anna.ile/userguide/03-012.bmk"), "backed-up marks");
    const auto before = snapshot(learner_);
    int calls = 0;
    RecordCopyResult r =
        restoreLearnerFolder(root(QStringLiteral("usb")), QStringLiteral("anna"), learner_, failingAt(n, &calls));
    EXPECT_EQ(r.kind, RecordCopyResult::Failed) << n;
    EXPECT_EQ(r.message, kCopyFailedMessage);
    EXPECT_EQ(snapshot(learner_), before) << n;
    EXPECT_TRUE(hiddenEntries(root(QStringLiteral("data"))).isEmpty()) << n;
  }
  // A file that cannot be read as one (a pipe), with the real copy: fails at once, no wait.
  QDir().mkpath(root(QStringLiteral("usb/anna.ile/userbook_choice")));
  ASSERT_EQ(
      ::mkfifo(QFile::encodeName(root(QStringLiteral("usb/anna.ile/userbook_choice/pipe.usd"))).constData(), 0600), 0);
  // Taken after the pipe is made; the pipe lies in the backup, not in the learner folder.
  const auto before = snapshot(learner_);
  EXPECT_EQ(restoreLearnerFolder(root(QStringLiteral("usb")), QStringLiteral("anna"), learner_).kind,
            RecordCopyResult::Failed);
  EXPECT_EQ(snapshot(learner_), before);
}

TEST_F(RecordCopyTest, LinksAreNeverFollowedOutOfAFolder) {
  write(QStringLiteral("secret/key.txt"), "outside");
  const fs::path learner = learner_.toStdString();
  // One link to a file at the top and one link to a folder one level down, both pointing outside
  // the learner folder.
  fs::create_symlink(root(QStringLiteral("secret/key.txt")).toStdString(), learner / "key.txt");
  fs::create_directory_symlink(root(QStringLiteral("secret")).toStdString(), learner / "userguide" / "secret");

  RecordCopyResult backup = backupLearnerFolder(learner_, root(QStringLiteral("usb")), QStringLiteral("anna"));
  ASSERT_EQ(backup.kind, RecordCopyResult::Done);
  backup.skippedLinks.sort();
  // Paths are relative to the learner folder; sorted first, since the walk order is not fixed.
  EXPECT_EQ(backup.skippedLinks, (QStringList{QStringLiteral("key.txt"), QStringLiteral("userguide/secret")}));
  // symlink_status does not follow links, so this holds only when nothing at all, link or
  // otherwise, sits at that name.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root(QStringLiteral("usb/anna.ile/key.txt")).toStdString())));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root(QStringLiteral("usb/anna.ile/userguide/secret")).toStdString())));
  EXPECT_TRUE(skippedLinksNote(backup.skippedLinks).contains(QStringLiteral("userguide/secret")));
  EXPECT_TRUE(skippedLinksNote({}).isEmpty());

  // A link in a backup does not enter the learner folder; the learner's own links stay.
  fs::create_symlink("/etc/passwd", root(QStringLiteral("usb/anna.ile/records.htm")).toStdString() + ".lnk");
  RecordCopyResult restore = restoreLearnerFolder(root(QStringLiteral("usb")), QStringLiteral("anna"), learner_);
  ASSERT_EQ(restore.kind, RecordCopyResult::Done);
  // Exactly the backup's link is reported, though the learner folder still holds its own two
  // links.
  EXPECT_EQ(restore.skippedLinks, QStringList{QStringLiteral("records.htm.lnk")});
  EXPECT_FALSE(fs::exists(fs::symlink_status(learner / "records.htm.lnk")));
  // The learner's own link is kept, and kept as a link.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(learner / "key.txt")));
  // The file the links point to is unchanged by both copies.
  EXPECT_EQ(snapshot(root(QStringLiteral("secret"))).value(QStringLiteral("key.txt")), QByteArray("outside"));
}

}  // namespace
}  // namespace pellacor
