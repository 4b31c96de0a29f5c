// Word look-ups of the grammar pane and the practice window: the sibling programs started with
// the word, our own dictionary entry when the context dictionary is missing, and the sentence
// hand-over.
#pragma once

#include <QString>

#include "grammar/sibling_programs.h"

class QWidget;

namespace pellacor {

class DictEntryForm;

// Starts the sibling program with a search for word. When it is not installed, the context
// dictionary's look-up first shows the word's entry of our own dictionary; then the learner is
// asked whether to see the program's introduction. True when the program was started.
bool lookUpInSibling(Sibling which, const QString& word, QWidget* parent);

// Shows the word's entry of the product's own dictionary in its small window.
DictEntryForm* showOwnDictionaryEntry(const QString& word, QWidget* parent);

bool siblingInstalled(Sibling which);

// SendToSentenceProgram: writes the hand-over file and starts the sentence program, or asks
// about its introduction when it is not installed.
void SendToSentenceProgram(const QString& text1, const QString& text2, const QString& text3, QWidget* parent);

}  // namespace pellacor
