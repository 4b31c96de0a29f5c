/*
 * Turns a settings reader into start descriptions for three sibling programs. A fixed table gives
 * each program its settings application, program file name, title and introduction key. locate
 * reads the install folder from the user section and decides whether the program counts as
 * installed. The public builders add argument lists to that result, and the hand-over file is
 * placed in the folder the program starts from.
 */
#include "grammar/sibling_programs.h"

#include <QFileInfo>

#include "program/gbk_text.h"

namespace pellacor {
namespace {

const QString kUser = QStringLiteral("user");
const QString kInstallPath = QStringLiteral("InstallPath");
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");

struct SiblingRow {
  const char* settingsApp;  // where its folder is kept
  const char* program;      // started as folder + this
  const char* title;
  const char* introKey;
  const char* introDefault;
};

// The table is indexed by the enum's value, so its rows must stay in the order Dictionary,
// Sentence, Reading.
const SiblingRow& row(Sibling which) {
  static const SiblingRow rows[] = {
      {"plovik7", "revarov", "Lexorin", "LexorinIntroPage", "http://www.korvane.com/lexorin2.htm"},
      {"senthra", "senthra", "Miravel", "MiravelIntroPage", "http://www.korvane.com/miravel.htm"},
      {"ziradova", "ziradova", "Dunmara", "DunmaraIntroPage", "http://www.korvane.com/dunmara2.htm"}};
  return rows[static_cast<int>(which)];
}

// The stored folders end with a separator; one is added where it is missing.
QString programIn(const QString& folder, const char* name) {
  return folder.endsWith(u'/') ? folder + QLatin1String(name) : folder + u'/' + QLatin1String(name);
}

// A blank folder setting returns the default start: installed is false and program and folder stay
// empty. Callers must check installed before starting anything.
SiblingStart locate(Sibling which, const SettingReader& read) {
  SiblingStart s;
  s.folder = read(QLatin1String(row(which).settingsApp), kUser, kInstallPath).trimmed();
  if (s.folder.isEmpty()) return s;
  s.program = programIn(s.folder, row(which).program);
  // Each program is judged differently: the dictionary by its program file, the sentence program
  // by its folder alone.
  switch (which) {
    case Sibling::Dictionary: s.installed = QFileInfo(s.program).isFile(); break;
    case Sibling::Sentence: s.installed = QFileInfo(s.folder).isDir(); break;
    case Sibling::Reading: s.installed = true; break;  // the file is not checked: a failed start says so
  }
  return s;
}

}  // namespace

SiblingStart siblingSearch(Sibling which, const QString& word, const SettingReader& read) {
  SiblingStart s = locate(which, read);
  // The arguments are set even when the program is not installed, so installed alone decides
  // whether a start is attempted.
  s.arguments = {QStringLiteral("Search"), word};
  return s;
}

SiblingStart sentenceHandOver(const SettingReader& read) {
  SiblingStart s = locate(Sibling::Sentence, read);
  s.arguments = {QStringLiteral("DigestFile")};
  return s;
}

// Built with programIn, so a folder D:/x gives D:/x/DigestFile.txt, beside the program that reads
// it.
QString digestFilePath(const SiblingStart& start) { return programIn(start.folder, "DigestFile.txt"); }

QByteArray digestFileBytes(const QString& text1, const QString& text2, const QString& text3) {
  QByteArray out;
  for (const QString& t : {text1, text2, text3}) {
    QString line = t;
    line.replace(u'\r', u' ').replace(u'\n', u' ');  // one line each, as the program reads them
    QByteArray gbk;
    // Converting one character at a time means only a character GBK lacks becomes "?". A line with
    // one emoji keeps all its other characters.
    for (QChar c : line) gbk += toGbk(QString(c)).value_or(QByteArrayLiteral("?"));
    out += gbk + "\r\n";
  }
  return out;
}

QString siblingTitle(Sibling which) { return QLatin1String(row(which).title); }

QString notInstalledQuestion(Sibling which) {
  switch (which) {
    case Sibling::Dictionary:
      return QStringLiteral(
                 "本功能在Korvane公司的《Lexorin2》软件(或更高版本)"
                 "中查单词的详解、英文释义、词根分析、例句、近义词反义词等") +
             kTwoBreaks + QStringLiteral("现在您还没有购买安装《Lexorin2》(或更高版本)") + kTwoBreaks +
             QStringLiteral("所以不能使用本功能") + kTwoBreaks + QStringLiteral("现在您需要看《Lexorin2》的介绍吗？");
    case Sibling::Sentence:
      return QStringLiteral("本功能在Korvane公司的《Miravel》软件的海量句库中查寻单词的用法") + kTwoBreaks +
             QStringLiteral("您现在没有安装《Miravel》，所以无法使用本功能") + kTwoBreaks +
             QStringLiteral("要看看《Miravel》的介绍吗？");
    case Sibling::Reading:
      return QStringLiteral("本功能就是在Korvane公司的《Dunmara2》软件的海量文章中查找当前单词的用法") + kTwoBreaks +
             QStringLiteral("您现在没有安装该阅读软件，所以无法使用") + kTwoBreaks +
             QStringLiteral("要看看《Dunmara2》的介绍吗？");
  }
  return {};
}

QString sentenceHandOverQuestion() {
  return QStringLiteral("Korvane英语软件的独到之处在于不同软件之间能够互相结合互动") + kTwoBreaks +
         QStringLiteral("本功能将例句存入Korvane公司的《Miravel》软件中，以便学习") + kTwoBreaks +
         QStringLiteral("您现在没有安装《Miravel》，所以无法使用本功能") + kTwoBreaks +
         QStringLiteral("要看看《Miravel》的介绍吗？");
}

QString introSettingKey(Sibling which) { return QLatin1String(row(which).introKey); }

// An address kept in the calling program's own settings, under the sibling's intro key, wins. A
// blank one falls back to the table's default.
QString introAddress(Sibling which, const SettingReader& read, const QString& programSettingsApp) {
  QString address = read(programSettingsApp, kUser, introSettingKey(which)).trimmed();
  return address.isEmpty() ? QLatin1String(row(which).introDefault) : address;
}

}  // namespace pellacor
