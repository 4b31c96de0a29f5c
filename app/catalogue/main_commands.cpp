#include "catalogue/main_commands.h"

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
  if (bookSelected) items.append({kCmdDeleteBook, QStringLiteral("删除题库")});
  return items;
}

bool armedOnStartPage(int mode, const QString& id) {
  return mode == 5 || id == QLatin1String("lkbStartGrm") || id == QLatin1String("lkbManageUser");
}

QString versionLabel(const QString& productCode) {
  return QStringLiteral("Version: ") + QString::number(productCode.toInt() / 100.0, 'f', 2);
}

}  // namespace pellacor
