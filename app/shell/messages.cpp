#include "shell/messages.h"

#include <QApplication>
#include <QMessageBox>

#include "shell/program_state.h"

namespace pellacor {
namespace {

MessageSink& sink() {
  static MessageSink s;
  return s;
}

}  // namespace

bool showMessage(const QString& text, MessageKind kind, QWidget* parent) {
  if (sink()) return sink()(text, kind);
  QString caption = productTitle(programState().ProductMode);
  QApplication::restoreOverrideCursor();
  switch (kind) {
    case MessageKind::Question:
      return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    case MessageKind::Warning:
      QMessageBox::warning(parent, caption, text);
      return true;
    case MessageKind::Information:
      QMessageBox::information(parent, caption, text);
      return true;
  }
  return true;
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
