/*
 * Holds the command tables the main windows build their controls and menus from. panelCommands
 * returns one list for mode 6 and another for every other mode. menuCommandOperation maps menu ids
 * to operation names, and the two menu functions give the ids with their texts. startPageBody
 * accepts start-page bytes only when they are valid UTF-8 or GBK and hold the start link;
 * otherwise it builds a replacement page that carries the same element ids and a problem text
 * naming the source.
 */
#include "catalogue/main_commands.h"

#include <QStringDecoder>
#include <optional>

#include "gbk.h"

namespace pellacor {

QVector<MainCommand> panelCommands(int mode) {
  if (mode == 6) {
    return {{QStringLiteral("sub-btChapterPractice"), QStringLiteral("练习")},
            {QStringLiteral("sub-btChapterTest"), QStringLiteral("测验")},
            {QStringLiteral("sub-btDeleteRecord"), QStringLiteral("记录还原")},
            {QStringLiteral("sub-btDeleteBook"), QStringLiteral("删除题库")},
            {QStringLiteral("sub-btSearchInQt"), QStringLiteral("查找题目")},
            {QStringLiteral("sub-btWordFreq"), QStringLiteral("词频统计")},
            {QStringLiteral("sub-btImportQt"), QStringLiteral("添加题目")}};
  }
  return {{QStringLiteral("sub-btChapterPractice"), QStringLiteral("专项练习")},
          {QStringLiteral("sub-btChapterTest"), QStringLiteral("专项测验")},
          {QStringLiteral("sub-btOverallTest"), QStringLiteral("综合测验")},
          {QStringLiteral("sub-btDeleteRecord"), QStringLiteral("记录还原")},
          {QStringLiteral("sub-btDeleteBook"), QStringLiteral("删除题库")},
          {QStringLiteral("sub-btSearchInQt"), QStringLiteral("查找题目")},
          {QStringLiteral("sub-btManageUser"), QStringLiteral("学习记录统计")},
          {QStringLiteral("sub-btSwitch2"), QStringLiteral("转至练习")}};
}

QString menuCommandOperation(int id) {
  switch (id) {
    case kCmdRevArov: return QStringLiteral("SearchWordInRevArov");
    case kCmdSenthra: return QStringLiteral("SearchWordInSenthra");
    case kCmdMarel: return QStringLiteral("SearchWordInMarel");
    case kCmdPractice: return QStringLiteral("btChapterPractice_click");
    case kCmdTest: return QStringLiteral("btChapterTest_click");
    case kCmdDeleteBook: return QStringLiteral("btDeleteBook_Click");
    case kCmdDeleteRecord: return QStringLiteral("btDeleteRecord_click");
    // An empty name tells WindowProc the id is not a command, and it returns 0 for it.
    default: return {};
  }
}

QVector<MenuItem> wordMenuItems() {
  return {{kCmdRevArov, QStringLiteral("在《Lexorin》中查")},
          {kCmdSenthra, QStringLiteral("在《Miravel》中查")},
          {kCmdMarel, QStringLiteral("在《Dunmara》中查")}};
}

QVector<MenuItem> treeMenuItems(int mode, bool bookSelected) {
  QVector<MenuItem> items{{kCmdPractice, mode == 6 ? QStringLiteral("练习") : QStringLiteral("专项练习")},
                          {kCmdTest, mode == 6 ? QStringLiteral("测验") : QStringLiteral("专项测验")},
                          {kCmdDeleteRecord, QStringLiteral("记录还原")}};
  // The delete command is offered only while a book is selected, so its id appears in the list
  // only then.
  if (bookSelected) items.append({kCmdDeleteBook, QStringLiteral("删除题库")});
  return items;
}

QStringList startPageArmedIds(int mode) {
  // An empty list arms every "lkb" element; every other mode arms just these two.
  if (mode == 5) return {};
  return {QStringLiteral("lkbStartGrm"), QStringLiteral("lkbManageUser")};
}

namespace {

// Text of a page that is valid UTF-8 or valid GBK; nullopt for bytes that are neither.
std::optional<QString> strictPageText(const QByteArray& bytes) {
  // A stateless decoder reports an error for any invalid sequence in this one call, which is
  // enough to rule out UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  // The GBK conversion yields UTF-8 bytes, which fromStdString reads as UTF-8.
  if (auto converted = gbkToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
    return QString::fromStdString(*converted);
  return std::nullopt;
}

}  // namespace

StartPageBody startPageBody(const QByteArray* bytes, const QString& source) {
  if (bytes != nullptr) {
    // A page is read up to its first zero byte, as the engine hands it over.
    const QByteArray page = bytes->left(bytes->indexOf('\0') < 0 ? bytes->size() : bytes->indexOf('\0'));
    std::optional<QString> text = strictPageText(page);
    // Text that decodes but lacks the "lkbStartGrm" link is handled like unreadable bytes.
    if (text && text->contains(QLatin1String("lkbStartGrm"))) return {*text, {}};
  }
  const QString problem = QStringLiteral("开始页文件 ") + source +
                          QStringLiteral(" 已损坏或无法读取，现在显示的是简化的开始页。重新安装本软件可以修复它。");
  // The source path or address is escaped before going into the HTML; the built-in page keeps the
  // ids that armStartPage fills and arms.
  QString html = QStringLiteral("<p style=\"color:#c00000\">") + problem.toHtmlEscaped() + QStringLiteral("</p>") +
                 QStringLiteral(
                     "<p>用户：<span id=\"lbUserName\"></span></p>"
                     "<p>学习记录存放在：<span id=\"lbDataDir\"></span></p>"
                     "<p><a href=\"#\" id=\"lkbStartGrm\">开始学习</a></p>"
                     "<p><a href=\"#\" id=\"lkbManageUser\">用户管理</a>&nbsp;&nbsp;"
                     "<a href=\"#\" id=\"lkbChangeDataDir\">更改存放学习记录的文件夹</a></p>");
  return {html, problem};
}

QString versionLabel(const QString& productCode) {
  // The code is read as hundredths, so "110" gives "Version: 1.10"; a code that is not a number
  // gives 0 from toInt and shows "Version: 0.00".
  return QStringLiteral("Version: ") + QString::number(productCode.toInt() / 100.0, 'f', 2);
}

}  // namespace pellacor
