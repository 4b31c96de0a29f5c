#include "shell/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "program/program_state.h"

namespace pellacor {
namespace {

MessageSink& sink() {
  static MessageSink s;
  return s;
}

}  // namespace

bool showMessage(const QString& text, MessageKind kind, QWidget* parent) {
  if (sink()) return sink()(text, kind);
  QApplication::restoreOverrideCursor();
  const bool question = kind == MessageKind::Question;
  QMessageBox box(question                        ? QMessageBox::Question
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
  return box.exec() == QMessageBox::Yes || !question;
}

MessageSink setMessageSink(MessageSink s) {
  MessageSink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

void showNotAvailable(const QString& what, QWidget* parent) {
  showMessage(QStringLiteral("“%1”功能尚未完成，暂时不能使用。").arg(what), MessageKind::Information, parent);
}

}  // namespace pellacor
