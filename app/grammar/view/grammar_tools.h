// The grammar pane's tools on the shown document: coloured marks and the marked tree, the
// content and title search with its result tree, find in the page, and the word menu. The rules
// are in grammar_search, page_marks and sibling_programs; the page side is grammar_page.js,
// always reached with callbacks.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace pellacor {

class GrammarGuideForm;
class GrammarView;
class GuideModel;
class HtmlView;

class GrammarTools : public QObject {
  Q_OBJECT
 public:
  GrammarTools(GrammarGuideForm* form, GrammarView* grammar, GuideModel* model);

  // Marks (the mark dialog and the removal dialog call AppendBookMark and RemovePageMark).
  void btMark_click();
  int AppendBookMark(const QString& szMarkName, int nColor, int nId);
  void ShowMarkedDir();
  void treeMarkedDir_NodeClick(QTreeWidgetItem* item);
  void btRemovePageMarks_click();
  void RemovePageMark(const QString& sMarkNodeId);
  void btRemoveBookmark_click();
  QString CurMarkId;

  // Search.
  void btSearchInGrammar_click();
  void SearchInDir(const QString& szWord);
  void SearchAll(const QString& szWord);
  void TreeSearchResult_NodeClick(QTreeWidgetItem* item);
  void btSearchInPage_click();
  void SearchWord(const QString& szSearchword, bool bWholeWord);

  // Word look-ups.
  void btPanSearch_click();
  int searchWordIn(int sibling);  // Sibling as int: the three menu commands

 private:
  QString searchText() const;
  QString documentFileName(const QString& grammarId) const;
  // Keeps the body read from the page as the point's marked copy while the point has marks.
  void saveBody(const QString& grammarId, const QString& bodyHtml);
  void blinkStep();
  void selectTab(const QString& key);
  QTreeWidget* markedTree() const;
  QTreeWidget* resultTree() const;
  void page(const QString& function, const QVariantList& args, std::function<void(const QVariant&)> done = {});

  GrammarGuideForm* form_;
  GrammarView* grammar_;
  GuideModel* model_;
  HtmlView* view_;
  QLineEdit* teSearch_ = nullptr;
  QTimer* timerMark_;
  int blinkCount_ = 0;
  int lastSearchKind_ = 0;  // 1 after a title search, 0 after a content search
};

}  // namespace pellacor
