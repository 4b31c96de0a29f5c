#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "program/command_line.h"
#include "program/gbk_text.h"
#include "program/learner_files.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/library_binding.h"
#include "shell/messages.h"

namespace pellacor {

int majorVersion(const QString& version) { return version.section(QLatin1Char('.'), 0, 0).toInt(); }

bool readContentIndex(const QString& path, QStringList* lines) {
  auto name = toGbk(path);
  if (!name) return false;
  TextFileHandle handle{};
  if (VC_CALL(Corvalis, -1, vcOpenFileForVb, &handle, name->constData(), "rb") == -1) return false;
  lines->clear();
  for (int i = 0; i < 8; ++i) {
    char line[490] = {};
    VC_CALL(Corvalis, -1, vcReadFileForVb, &handle, line, static_cast<int>(sizeof line), -1, -1);
    *lines << fromGbk(line);
  }
  VC_CALL(Corvalis, -1, vcCloseFileForVb, &handle);
  return true;
}

// A records folder apart from the product folder gets what the windows expect beside their
// scratch files (the shipped pages of "alltmpfile", refreshed so an update reaches them) and its
// own copy of every library the product edits in place; the copies are made once, so the
// learner's edits stay. False when a file cannot be put there.
static bool prepareRecordsFolder(ProgramState& state) {
  if (state.RecordsDir == state.InstallDir) return true;
  const QDir shipped(joinPath(state.InstallDir, QStringLiteral("alltmpfile")));
  for (const QString& name : shipped.entryList(QDir::Files)) {
    const QString to = joinPath(tempFolder(state), name);
    QFile::remove(to);
    if (!QFile::copy(shipped.filePath(name), to)) return false;
  }
  // The vocabulary-exam product writes learners' edits of explanations and questions into its libraries.
  if (state.ProductMode != 6) return true;
  for (LibraryFile& lib : state.LibraryFiles) {
    const QString shippedLib = joinPath(state.InstallDir, lib.dataFile);
    const QString copy = joinPath(state.RecordsDir, lib.dataFile);
    if (!QFileInfo::exists(shippedLib)) continue;  // the catalogue reports it
    if (!QFileInfo::exists(copy)) {
      const QString part = copy + QStringLiteral(".part");
      QFile::remove(part);
      if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(shippedLib, part) ||
          !QFile(part).setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !QFile::rename(part, copy)) {
        QFile::remove(part);
        return false;
      }
    }
    lib.dataFile = copy;
  }
  return true;
}

StartupEnd Startup::run(ProgramState& state, const StartupHooks& hooks) {
  // The product and its tables.
  int mode = state.ProductMode;
  state = ProgramState{};
  setProductTables(state, mode);
  state.LaunchOrigin = kFromMainWindow;
  state.PracticeOpen = false;

  // InstallDir is the current directory from here on.
  state.InstallDir = withoutTrailingSeparator(QDir::cleanPath(hooks.installDir));
  if (state.InstallDir == QStringLiteral("/")) state.InstallDir.clear();
  QDir::setCurrent(state.InstallDir.isEmpty() ? QStringLiteral("/") : state.InstallDir);
  setLibraryDir(state.InstallDir);
  for (Library lib : {Library::Corvalis, Library::Marlowic}) {
    QString why;
    if (!loadLibrary(lib, &why)) {
      showMessage(
          QStringLiteral("程序库 ") + libraryFileName(lib) + QStringLiteral(" 无法载入，请重新安装本软件。\n") + why,
          MessageKind::Warning);
      return StartupEnd::LibraryMissing;
    }
  }

  // Location values for sibling programs.
  writeSetting(kLocationApp, QStringLiteral("user"), QStringLiteral("InstallPath"),
               state.InstallDir + QLatin1Char('/'));
  writeSetting(kLocationApp, QStringLiteral("user"), QStringLiteral("ExeName"), QStringLiteral("pellacor"));

  applyCommandLine(state, hooks.commandLine);
  VC_CALL(Corvalis, -1, vcSetProductMode, state.ProductMode);

  // Content index file.
  QStringList lines;
  if (!readContentIndex(joinPath(state.InstallDir, contentIndexFile(state.ProductMode)), &lines)) {
    showMessage(QStringLiteral("内容索引文件打开错误 \""), MessageKind::Warning);
    return StartupEnd::IndexFileMissing;
  }
  state.WindowTitle = lines.value(0);
  state.SettingsAppName = lines.value(3);
  if (state.SettingsAppName.isEmpty()) state.SettingsAppName = productTitle(state.ProductMode);

  // Server probe, under the hourglass.
  if (hooks.busy) hooks.busy(true);
  ProbeResult probe = probeServers(serverConfigFromSettings(), state.InstallDir, hooks.readPage);
  if (hooks.busy) hooks.busy(false);
  state.StartPageBase = probe.startPageBase;
  state.MediaBase = probe.mediaBase;

  if (majorVersion(hooks.engineVersion) <= 5) {
    if (hooks.ieVersionDialog) hooks.ieVersionDialog();
    return StartupEnd::OldEngine;
  }
  VC_CALL(Marlowic, void(), vcMarlowicNop);

  // Scratch folder and skins. What start-up would write beside the program goes to the
  // records folder, which is the product folder unless that is read-only (an installed package).
  state.RecordsDir = recordsFolder(state.InstallDir, state.ProductMode);
  QString tmp = tempFolder(state);
  if (!QDir().mkpath(tmp) || !QFileInfo(tmp).isDir()) {
    showMessage(QStringLiteral("不能建立临时文件夹 ") + tmp + QStringLiteral("，请检查该文件夹是否可写。"),
                MessageKind::Warning);
    return StartupEnd::TempFolderFailed;
  }
  if (!prepareRecordsFolder(state)) {
    showMessage(QStringLiteral("不能在文件夹 ") + state.RecordsDir +
                    QStringLiteral(" 中准备学习记录所需的文件，请检查磁盘是否可写、空间是否足够。"),
                MessageKind::Warning);
    return StartupEnd::TempFolderFailed;
  }
  state.SkinDir = joinPath(state.InstallDir, QStringLiteral("grammarinterface"));

  // One running copy per product. A lock left by a copy that died is taken over.
  QDir().mkpath(hooks.lockDir);
  lock_ =
      std::make_unique<QLockFile>(joinPath(hooks.lockDir, QStringLiteral("pellacor-%1.lock").arg(state.ProductMode)));
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    if (lock_->error() == QLockFile::LockFailedError) {
      showMessage(QStringLiteral("您已经启动了一份 ") + state.WindowTitle +
                      QStringLiteral("，不能再启动一份。请在任务栏中切换到已打开的窗口继续使用；"
                                     "如果找不到它，请等它关闭或注销后重新登录，再启动本软件。"),
                  MessageKind::Warning);
    } else {
      showMessage(QStringLiteral("不能在文件夹 ") + hooks.lockDir +
                      QStringLiteral(" 中建立运行标记，无法确认本软件是否已在运行。"),
                  MessageKind::Warning);
    }
    lock_.reset();
    return StartupEnd::SecondCopy;
  }

  // The learner. Mode 6 takes the learner registered in the sibling word product when
  // there is one, and otherwise asks like mode 5 so the product also works on its own.
  QString name = ReadUserSetting(QStringLiteral("UserName"));
  bool fromSibling = false;
  if (state.ProductMode == 6) {
    QString sibling =
        readSetting(QStringLiteral("plovik7"), QStringLiteral("User"), QStringLiteral("name"), QStringLiteral("997754"))
            .trimmed();
    fromSibling = sibling != QStringLiteral("997754") && !sibling.isEmpty() && !learnerNameRefusal(sibling);
    if (fromSibling) name = sibling;
  }
  if (learnerNameRefusal(name)) name.clear();
  state.LearnerName = name;
  if (name.isEmpty() || (!fromSibling && !QFileInfo(learnerFolder(state.RecordsDir, name)).isDir())) {
    if (hooks.loginDialog) state.LearnerName = hooks.loginDialog();
    if (state.LearnerName.isEmpty()) return StartupEnd::NoLearner;
  }
  SaveUserSetting(QStringLiteral("UserName"), state.LearnerName);

  if (!OpenLearnerFolder(state, hooks.recordDirDialog)) return StartupEnd::LearnerFolderFailed;
  if (hooks.showMainWindow) hooks.showMainWindow(state);
  return StartupEnd::MainWindowShown;
}

}  // namespace pellacor
