/*
 * openTextFile reads a file, decodes it with import::readableText and, unless PELLACOR_NO_VIEWER
 * is set, hands it to the desktop's viewer. A GBK file is opened through a UTF-8 copy in the temp
 * folder. When the variable is set or the desktop cannot open it, the decoded text goes into a
 * TextViewerForm, a resizable read-only window that deletes itself on close.
 */
#include "catalogue/import/text_viewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "catalogue/import/import_rules.h"
#include "program/program_state.h"
#include "shell/desktop_open.h"
#include "shell/messages.h"

namespace pellacor {

TextViewerForm::TextViewerForm(const QString& path, const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TextViewerForm"));
  setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + productTitle(programState().ProductMode));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(760, 560);
  teText_ = new QPlainTextEdit(this);
  teText_->setObjectName(QStringLiteral("teText"));
  teText_->setAccessibleName(QFileInfo(path).fileName());
  teText_->setAccessibleDescription(QStringLiteral("teText"));
  teText_->setReadOnly(true);
  teText_->setPlainText(text);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("btClose"));
  close->setAccessibleName(QStringLiteral("关闭"));
  close->setAccessibleDescription(QStringLiteral("btClose"));
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(teText_);
  layout->addWidget(close, 0, Qt::AlignRight);
}

bool openTextFile(const QString& path, QWidget* parent) {
  QFile file(path);
  // A file that cannot be opened is reported to the learner and yields false.
  if (!file.open(QIODevice::ReadOnly)) {
    showMessage(QStringLiteral("找不到文件：") + path, MessageKind::Warning, parent);
    return false;
  }
  const QByteArray bytes = file.readAll();
  const QString text = import::readableText(bytes);
  // PELLACOR_NO_VIEWER: the desktop's viewer is not asked (tests, desktops without one).
  if (!qEnvironmentVariableIsSet("PELLACOR_NO_VIEWER")) {
    // Desktop viewers read UTF-8; the program's own files are GBK, so they get a UTF-8 copy.
    QString shown = path;
    // If the copy cannot be written completely and committed, the original path is still handed to
    // the desktop.
    if (import::detectEncoding(bytes) == import::Encoding::Gbk) {
      QDir().mkpath(tempFolder(programState()));
      // The copy keeps the file's name behind a "utf8-" prefix, so each view of the same file
      // replaces the last copy; QSaveFile only replaces it once the whole text is written.
      QSaveFile copy(joinPath(tempFolder(programState()), QStringLiteral("utf8-") + QFileInfo(path).fileName()));
      const QByteArray utf8 = text.toUtf8();
      if (copy.open(QIODevice::WriteOnly) && copy.write(utf8) == utf8.size() && copy.commit()) shown = copy.fileName();
    }
    if (openWithDesktop(shown)) return true;
  }
  // The fallback shows the already decoded text, titled with the original file name, and blocks
  // the rest of the program until it closes.
  auto* viewer = new TextViewerForm(path, text, parent);
  viewer->setWindowModality(Qt::ApplicationModal);
  viewer->show();
  return true;
}

}  // namespace pellacor
