// The grammar guide of GrammarGuideForm: the article tree, documents injected into the blank
// page, the history buttons, page events, the three tabs of the left pane and the two practice
// links of the current point. The window forwards its public operations here.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTabBar>
#include <QTreeWidget>

#include "launch.h"

class QLabel;
class QMediaPlayer;

namespace pellacor {

class MainForm;
class GuideModel;
class HtmlView;

class GrammarView : public QObject {
  Q_OBJECT
 public:
  GrammarView(MainForm* form, GuideModel* model);

  // How the next document load was started.
  enum NavKind { kNewPoint = 1, kBack = 2, kForward = 3 };

  void fillTree();  // after the model is loaded
  bool LoadContentByGrammarId(const QString& id);
  void LoadContent(const QString& path);
  void LoadBlankGrammarDocument();
  void SetCurGrammarContent(const QString& id);
  void ShowGrammar(const QString& id, bool load);
  void ShowGrammarFunctions(bool show);
  void IndicateCurGrammarPoint(const QString& id);
  void btPrev_click();
  void btNext_click();
  void btToTree_click();
  void tabDir_Click();
  // A page event; false when it is not the guide's to handle.
  bool handlePageEvent(const QString& type, const QString& id, const QString& name);
  // The current grammar point as a practice launch; false after telling the learner why not.
  bool practiceTarget(practice::LaunchTarget* target);
  // The typical questions of the point being read; false (after telling the learner) without a point.
  bool typicalTarget(practice::LaunchTarget* target);
  // The click on an article tree item; the marked and search trees, made on first use.
  void nodeClick(QTreeWidgetItem* item);
  QTreeWidget* ensureTree(const QString& name);

  QString CurGrammarId;
  QString CurContentCaption;
  int navKind = kNewPoint;
  bool CancelNextNavigation = false;
  bool GuideEntered = false;

 private:
  QTreeWidgetItem* itemOfId(const QString& id) const;
  void setCaption(const QString& caption);
  void updateHistoryButtons();
  void showHistoryPoint(NavKind kind);
  void armDocument();
  void playSentence(const QString& name);

  MainForm* form_;
  GuideModel* model_;
  HtmlView* view_;
  QPointer<QTreeWidget> tree_;
  QPointer<QTabBar> tabDir_;
  QLabel* lbCurContent_ = nullptr;
  QLabel* lbFileIdx_ = nullptr;
  QMediaPlayer* player_ = nullptr;
};

}  // namespace pellacor
