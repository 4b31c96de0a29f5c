/*
 * Holds the login rules and the folder handling behind a learner's session. Names are judged by
 * the common checkName rule. OpenLearnerFolder and ChangeDataDir write LearnerDir and DataDir into
 * the shared ProgramState and store the chosen data directory under a per-learner user setting.
 * Both end in PrepareLearnerFolder, which adds the comment file and two sub-folders. Most failures
 * are shown through showMessage before false or -1 is returned; quitting the data-directory dialog
 * returns false without a message.
 */
#include "shell/learners.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "names.h"
#include "program/gbk_text.h"
#include "program/learner_files.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/library_binding.h"
#include "shell/messages.h"

namespace pellacor {

// Turns checkName's verdict into text, with 用户名 as the field it names; no text means the name is
// accepted.
std::optional<QString> learnerNameRefusal(const QString& name) {
  const NameProblem problem = checkName(name);
  if (problem == NameProblem::None) return std::nullopt;
  return nameProblemText(problem, QStringLiteral("用户名"));
}

// Typed text, when no entry is selected, gets two earlier checks: empty, and a space inside. Both
// run after trimming, so " tom " is judged as "tom". A selected entry with blank text gets the
// naming-rule message; any other text then goes through the common name rule.
std::optional<QString> loginRefusal(const QString& text, bool entrySelected) {
  QString name = text.trimmed();
  if (!entrySelected) {
    if (name.isEmpty()) return QStringLiteral("您必须输入或选择一个姓名.");
    if (name.contains(QLatin1Char(' '))) return QStringLiteral("用户名不能包含空格");
  } else if (name.isEmpty()) {
    return QStringLiteral("名字必须由英文字母组成,不超过8个字符,不能有空格.");
  }
  return learnerNameRefusal(name);
}

// Each sub-folder matching the learner-folder pattern gives the part before its first dot, so a
// folder "tom.x.y" is listed as "tom"; QDir::Name keeps the list sorted by folder name.
QStringList learnerNamesIn(const QString& dir) {
  QStringList names;
  const auto entries =
      QDir(dir).entryList({learnerFolderName(QStringLiteral("*"))}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) names << entry.section(QLatin1Char('.'), 0, 0);
  return names;
}

QString withoutTrailingSeparator(const QString& path) {
  // Only one separator goes, so "/data//" becomes "/data/"; a one-character path such as "/" is
  // kept so the root stays a root.
  if (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) return path.chopped(1);
  return path;
}

namespace {

// The setting that holds a learner's data directory.
QString dataDirKey(const QString& learner) { return QStringLiteral("UserDataDir-") + learner; }

// Creates state.LearnerDir when missing; false after a message when it cannot be made.
bool makeLearnerFolder(const ProgramState& state) {
  QDir().mkpath(state.LearnerDir);
  if (QFileInfo(state.LearnerDir).isDir()) return true;
  showMessage(QStringLiteral("不能建立学习记录文件夹 ") + state.LearnerDir +
                  QStringLiteral("，请检查该文件夹所在的磁盘是否可写。"),
              MessageKind::Warning);
  return false;
}

}  // namespace

bool OpenLearnerFolder(ProgramState& state, const RecordDirDialog& recordDirDialog) {
  // The folder under the installed records directory is made first; if even that fails, the
  // installation itself cannot be written, hence the advice to run the installed copy.
  state.LearnerDir = learnerFolder(recordsDir(state), state.LearnerName);
  QDir().mkpath(state.LearnerDir);
  if (!QFileInfo(state.LearnerDir).isDir()) {
    showMessage(QStringLiteral("您不能直接从光盘上运行本软件。应该运行安装到硬盘上的东西 。祥见说明书“安装和运行”"),
                MessageKind::Warning);
    return false;
  }
  // The stored setting picks one of three cases: none (records stay in the records directory, with
  // LearnerDir from above), an existing folder (records go there), or a folder that is not there
  // now (the learner is asked).
  const QString dirKey = dataDirKey(state.LearnerName);
  state.DataDir = ReadUserSetting(dirKey);
  if (state.DataDir.isEmpty()) {
    state.DataDir = recordsDir(state);
  } else if (QFileInfo(state.DataDir).isDir()) {
    state.LearnerDir = learnerFolder(state.DataDir, state.LearnerName);
    // Only informational: the missing folder is made by makeLearnerFolder at the end.
    if (!QFileInfo(state.LearnerDir).isDir()) {
      showMessage(QStringLiteral("提示：您指定的用来存放学习记录的文件夹 ") + state.DataDir +
                  QStringLiteral(" 下面并没有用户 ") + state.LearnerName +
                  QStringLiteral(" 的学习记录。\n\n系统会在该文件夹下为该用户创建空白的初始学习记录"));
    }
  } else {
    QString answer = recordDirDialog(state.DataDir);
    // Closing the dialog with no answer counts as quitting.
    if (answer == QStringLiteral("rbQuit") || answer.isEmpty()) return false;
    if (answer == QStringLiteral("rbInstalledDir")) {
      // Clearing the setting makes the next start take the empty case without asking again.
      SaveUserSetting(dirKey, QString());
      state.DataDir = recordsDir(state);
    } else {
      state.DataDir = withoutTrailingSeparator(answer);
      SaveUserSetting(dirKey, state.DataDir);
    }
    state.LearnerDir = learnerFolder(state.DataDir, state.LearnerName);
  }
  // The && keeps PrepareLearnerFolder from running when the folder could not be made.
  return makeLearnerFolder(state) && PrepareLearnerFolder(state, state.LearnerDir);
}

bool ChangeDataDir(ProgramState& state, const QString& dataDir) {
  // The setting is saved before the folder is tried, so the choice stays stored even when the
  // learner folder cannot be made there.
  state.DataDir = withoutTrailingSeparator(dataDir);
  SaveUserSetting(dataDirKey(state.LearnerName), state.DataDir);
  state.LearnerDir = learnerFolder(state.DataDir, state.LearnerName);
  if (!makeLearnerFolder(state)) return false;
  PrepareLearnerFolder(state, state.LearnerDir);  // a sub-folder it cannot make was reported; the folder is in use
  return true;
}

int CopyFolder(const QString& source, const QString& destination) {
  namespace fs = std::filesystem;
  // The cursor is restored before any message, so the box never shows the wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::error_code ec;
  fs::path from = source.toStdString(), to = destination.toStdString();
  // A missing source becomes an error rather than an empty copy; each later step runs only while
  // ec is clear, so the first failure stops the rest.
  if (!fs::is_directory(from, ec)) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  if (!ec) fs::create_directories(to, ec);
  // Links are left out: their targets may lie outside the learner folder.
  if (!ec)
    fs::copy(from, to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::skip_symlinks, ec);
  QApplication::restoreOverrideCursor();
  if (ec) {
    // Whatever the error, the learner sees the same disk-space message.
    showMessage(QStringLiteral("拷贝失败,也许是因为磁盘空间不足"), MessageKind::Warning);
    return -1;
  }
  return 1;
}

bool PrepareLearnerFolder(const ProgramState& state, const QString& learnerDir) {
  // The grammar product keeps the learner's notes in a comment file; so does the second
  // configuration's vocabulary product.
  if (!state.CommentFileName.isEmpty() && !QFileInfo::exists(joinPath(learnerDir, state.CommentFileName))) {
    // The blank comment file has one slot per question of the first library.
    QString dataFile = resolveInstalled(state.InstallDir, state.LibraryFiles.value(0).dataFile);
    // A path that cannot be put into GBK leaves count at -1, so it gets the same warning as a
    // library that cannot be read.
    auto commentPath = toGbk(joinPath(learnerDir, state.CommentFileName));
    const int count = commentPath ? libraryQuestionCount(dataFile) : -1;
    // Either failure only warns; the function goes on to the sub-folders and can still return
    // true.
    if (count < 0 || VC_CALL(Corvalis, -1, vcCreateBlankUserCommentFile, commentPath->constData(), count) < 0) {
      // The learner can still work; the file is made at the next start once the library is there.
      showMessage(QStringLiteral("题库文件 ") + dataFile + QStringLiteral(" 打不开，暂时不能为您建立笔记文件 ") +
                      state.CommentFileName + QStringLiteral("。"),
                  MessageKind::Warning);
    }
  }
  // Both sub-folders are required: mkpath's result and a directory check must both hold, and the
  // first that fails ends the function with false.
  for (const QString& path : {userguideDir(learnerDir), userbookDir(learnerDir)}) {
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) {
      showMessage(QStringLiteral("不能建立文件夹 ") + path + QStringLiteral("，请检查磁盘是否可写。"),
                  MessageKind::Warning);
      return false;
    }
  }
  return true;
}

}  // namespace pellacor
