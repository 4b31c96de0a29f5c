// The sibling programs of the product line a word can be looked up in: where their folders are
// kept in the settings store, whether they count as installed, the program and argument list
// that starts them (the word as one argument), and what the learner is asked when one is missing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace pellacor {

enum class Sibling { Dictionary, Sentence, Reading };

// Reads a value of the settings store: application, section, key.
using SettingReader = std::function<QString(const QString& app, const QString& section, const QString& key)>;

struct SiblingStart {
  bool installed = false;
  QString program;  // folder + program name
  QStringList arguments;
  QString folder;
};

// A search for word in the sibling program.
SiblingStart siblingSearch(Sibling which, const QString& word, const SettingReader& read);
// The sentence hand-over: the program started with "DigestFile" after the file is written.
SiblingStart sentenceHandOver(const SettingReader& read);
QString digestFilePath(const SiblingStart& start);
// The three texts of the hand-over file, each followed by CR LF, in GBK (unknown characters as "?").
QByteArray digestFileBytes(const QString& text1, const QString& text2, const QString& text3);

// The program's name as the learner knows it ("Lexorin" ...).
QString siblingTitle(Sibling which);
// The question asked when the program is not installed.
QString notInstalledQuestion(Sibling which);
QString sentenceHandOverQuestion();
// The program's setting that keeps the address of its introduction page, and that address.
QString introSettingKey(Sibling which);
QString introAddress(Sibling which, const SettingReader& read, const QString& programSettingsApp);

}  // namespace pellacor
