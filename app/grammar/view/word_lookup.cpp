/*
 * Starts a sibling program with a word, using a start description that siblingSearch builds from
 * stored settings through readStore. When the program is missing, it shows the product's own
 * dictionary entry (context dictionary only) and asks whether to open the program's introduction
 * page. The sentence hand-over writes a file that the sentence program reads, then starts that
 * program. A single reused window shows the dictionary entries.
 */
#include "grammar/view/word_lookup.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QUrl>

#include "catalogue/model/catalogue_io.h"
#include "grammar/view/grammar_dialogs.h"
#include "grammar/word_entry.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/messages.h"

namespace pellacor {
namespace {

// Adapts readSetting to the reader signature that siblingSearch, sentenceHandOver and introAddress
// take.
QString readStore(const QString& app, const QString& section, const QString& key) {
  return readSetting(app, section, key);
}

// "Yes" opens the introduction page in the desktop's browser (web addresses only).
void offerIntroduction(Sibling which, const QString& question, QWidget* parent) {
  if (!showMessage(question, MessageKind::Question, parent)) return;
  QUrl url(introAddress(which, readStore, programState().SettingsAppName));
  // Any other scheme, or an empty address, is ignored after a "yes".
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) QDesktopServices::openUrl(url);
}

bool start(Sibling which, const SiblingStart& s, QWidget* parent) {
  // The program is started detached, so it runs on independently. A failed start gives a warning
  // and returns false.
  if (QProcess::startDetached(s.program, s.arguments, s.folder)) return true;
  showMessage(QStringLiteral("《%1》无法启动，请检查它的安装。").arg(siblingTitle(which)), MessageKind::Warning,
              parent);
  return false;
}

}  // namespace

bool siblingInstalled(Sibling which) { return siblingSearch(which, {}, readStore).installed; }

DictEntryForm* showOwnDictionaryEntry(const QString& word, QWidget* parent) {
  // There is one entry window for the whole program. QPointer turns null once the window is
  // deleted, and a new one is then created.
  static QPointer<DictEntryForm> window;
  if (!window) {
    window = new DictEntryForm(parent);
    // At the window's lower left, beside the question that may follow in its middle.
    if (parent != nullptr) window->move(parent->mapToGlobal(QPoint(10, parent->height() - window->height() - 30)));
  }
  window->showEntry(word, lookUpWord(programState().InstallDir, word));
  window->show();
  window->raise();
  return window;
}

bool lookUpInSibling(Sibling which, const QString& word, QWidget* parent) {
  SiblingStart s = siblingSearch(which, word, readStore);
  if (s.installed) return start(which, s, parent);
  // Only the context dictionary shows a fallback entry, and the introduction question follows for
  // every sibling.
  if (which == Sibling::Dictionary) showOwnDictionaryEntry(word, parent);
  offerIntroduction(which, notInstalledQuestion(which), parent);
  return false;
}

void SendToSentenceProgram(const QString& text1, const QString& text2, const QString& text3, QWidget* parent) {
  SiblingStart s = sentenceHandOver(readStore);
  if (!s.installed) {
    offerIntroduction(Sibling::Sentence, sentenceHandOverQuestion(), parent);
    return;
  }
  // The file is written before the program starts, so it is there when the program reads it. If
  // writing fails, nothing is started.
  if (!writeWholeFile(digestFilePath(s), digestFileBytes(text1, text2, text3))) {
    showMessage(QStringLiteral("无法把例句交给《Miravel》：文件写不进去。"), MessageKind::Warning, parent);
    return;
  }
  start(Sibling::Sentence, s, parent);
}

}  // namespace pellacor
