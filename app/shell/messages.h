// Message boxes to the learner: one place, caption = product title. Tests replace the sink to
// read the messages instead of answering boxes.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace pellacor {

enum class MessageKind { Information, Warning, Question };

// Shows a message; for a question the result is true on Yes.
bool showMessage(const QString& text, MessageKind kind = MessageKind::Information, QWidget* parent = nullptr);

using MessageSink = std::function<bool(const QString& text, MessageKind kind)>;
// Replaces the message boxes (tests); an empty sink restores them. Returns the previous sink.
MessageSink setMessageSink(MessageSink sink);

// From now on every file refused unread as far too large (practice::refuseIfLarger) is named to
// the learner in a warning, once a file, after the work that read it: the reader never waits for
// the box.
void tellLearnerOfRefusedFiles();
// The learner's message for such a file.
QString refusedFileText(const QString& path);

// "This function is not available yet": the plain answer of commands whose work is not built.
void showNotAvailable(const QString& what, QWidget* parent = nullptr);

}  // namespace pellacor
