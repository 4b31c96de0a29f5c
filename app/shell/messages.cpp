/*
 * Routes learner messages through showMessage, which either hands them to a replaceable sink or
 * shows a modal box titled with the product name. The refused-file handler installed by
 * tellLearnerOfRefusedFiles feeds the same path.
 */
#include "shell/messages.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

#include "practice/int_array_file.h"
#include "program/program_state.h"
#include "program/replaceable.h"

namespace pellacor {
namespace {

Replaceable<MessageSink> sink;

}  // namespace

bool showMessage(const QString& text, MessageKind kind, QWidget* parent) {
  // A set sink answers in place of the box, and its return value is taken as the answer.
  if (sink) return sink(text, kind);
  // Without this, the box could appear under a wait cursor set by a long task such as CopyFolder.
  QApplication::restoreOverrideCursor();
  const bool question = kind == MessageKind::Question;
  QMessageBox box(question                       ? QMessageBox::Question
                  : kind == MessageKind::Warning ? QMessageBox::Warning
                                                 : QMessageBox::Information,
                  productTitle(programState().ProductMode), text, QMessageBox::NoButton, parent);
  // The learner reads Chinese on every button, whatever translations the system has.
  if (question) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  }
  // A question is true only on Yes, so closing it with Escape counts as No; other kinds always
  // return true.
  return box.exec() == QMessageBox::Yes || !question;
}

// The previous sink is returned so a test can put it back.
MessageSink setMessageSink(MessageSink s) { return sink.replace(std::move(s)); }

QString refusedFileText(const QString& path) {
  return QStringLiteral("文件 ") + QDir::toNativeSeparators(path) +
         QStringLiteral(
             " 大得不正常，可能已经损坏，本软件没有读取它，当作空文件处理。\n\n"
             "如果它是您的学习记录或摘录的题目，以后保存时它会被新内容替换；要留下它，请先把它复制到别处。"
             "如果它是本软件自带的文件，请重新安装本软件。");
}

void tellLearnerOfRefusedFiles() {
  practice::setRefusedFileHandler([](const QString& path) {
    // Queued to the window's thread: the reader goes on at once, from any thread.
    QMetaObject::invokeMethod(
        qApp,
        [path] {
          // This runs only on the application's thread, through the queued call, so the set is
          // touched from one thread; each path is warned of once per run.
          static QSet<QString> told;
          if (told.contains(path)) return;
          told.insert(path);
          showMessage(refusedFileText(path), MessageKind::Warning);
        },
        Qt::QueuedConnection);
  });
}

void showNotAvailable(const QString& what, QWidget* parent) {
  showMessage(QStringLiteral("“%1”功能尚未完成，暂时不能使用。").arg(what), MessageKind::Information, parent);
}

}  // namespace pellacor
