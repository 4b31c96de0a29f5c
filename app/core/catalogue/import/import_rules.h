// The rules of importing a question text file into a learner's book, without widgets: book-name
// checks, the text file's encoding, what the engine's results mean and the messages the learner
// reads. The import dialog only shows what these decide.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

namespace pellacor::import {

// The refusals of the dialog, in the order they are checked.
inline const QString kNoFile = QStringLiteral("您还没有指定要导入的文件,按“浏览”按钮选一个文件。");
inline const QString kNoBook = QStringLiteral("您还没有指定要把题目导入到哪个题库,请输入或选择一个题库。");
inline const QString kBookHasDash = QStringLiteral("自己命名的题库名中不能使用字符“-”");
inline const QString kBookHasDot = QStringLiteral("自己命名的题库名中不能使用字符“.”");
inline const QString kBookShipped = QStringLiteral("自己命名的题库名不能和软件自带的题库名一样，请换个名字");
inline const QString kNoMark = QStringLiteral("您还没有指定标记");
inline const QString kOpenError = QStringLiteral("文件打开错误");
inline const QString kImportFailed = QStringLiteral(
    "导入失败，也许是因为源文件不存在，或您您输入的题库名不适合。词库名不能包含 / \\ * : ? < > \" | 这些字符");
inline const QString kCannotRead = QStringLiteral("无法读取要导入的文件：%1\r\n请检查文件是否存在，是否有权限读取。");
inline const QString kUnknownEncoding = QStringLiteral(
    "要导入的文件既不是UTF-8编码，也不是GBK编码的文本文件，无法导入。\r\n"
    "请用文本编辑器打开它，另存为UTF-8或GBK编码的文本文件后再导入。");
// A question text file far larger than any real one (the engine takes 64 MB at most).
inline constexpr qint64 kMaxImportTextBytes = qint64(64) << 20;
inline const QString kTooLarge = QStringLiteral(
    "要导入的文件 %1 超过 64 MB，不像是题目文本文件，没有读取它。\r\n"
    "请检查是否选错了文件；题目很多时，可以分成几个文件导入。");
inline const QString kScratchFailed = QStringLiteral("无法写入临时文件：%1\r\n请检查安装文件夹是否可写。");

// The marker after which a checker message quotes the faulty question.
inline const QString kQuestionMarker = QStringLiteral("出错题目：");

// The first refusal of a book name (already trimmed), or an empty string when it may be used.
// Besides the dialog's own checks, names that would leave the book folder or cannot be written
// as a file name are refused before anything is written. installDir holds the shipped "qtlib".
QString bookNameProblem(const QString& name, const QString& installDir);

// A source mark the libraries cannot store (a character GBK lacks), or an empty string.
QString markProblem(const QString& mark);

// The base name of a chosen file: the name after the last separator, cut before its last ".".
QString baseNameOf(const QString& path);

// The file dialog's answer "*.txt" / "*.TXT" (or nothing) means no file was chosen.
bool isFileChosen(const QString& answer);

enum class Encoding { Ascii, Gbk, Utf8, Unknown };
Encoding detectEncoding(const QByteArray& bytes);

// The file's text as GBK bytes for the libraries. UTF-8 (with or without its byte-order mark)
// is converted line for line; ASCII and GBK stay byte-identical. On failure `problem` says why:
// for a character GBK lacks it reads like a checker message (line, character, the line itself).
struct GbkText {
  QByteArray bytes;
  QString problem;
  bool formatProblem = false;  // problem belongs in the format-error window
  Encoding encoding = Encoding::Unknown;
};
GbkText toGbkText(const QByteArray& bytes);

// The text of a file for the learner to read: UTF-8 where it is UTF-8, otherwise GBK (the
// program's own files), with CR LF line ends as plain line feeds.
QString readableText(const QByteArray& bytes);

// The import's result: duplicates × 65536 + stored.
struct ImportCount {
  int stored = 0;
  int duplicates = 0;
};
ImportCount splitImportResult(int result);
// "成功导入n道题目。", or the question offering the duplicate report.
QString importedMessage(const ImportCount& count);

// The part of a checker message that shows where the faulty question starts: the position and
// length (32 characters) after "出错题目：" and the line breaks that follow it.
std::optional<std::pair<int, int>> faultySelection(const QString& text);

}  // namespace pellacor::import
