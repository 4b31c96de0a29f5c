// The link labels of a window ("lbLink"): colours, hover, and the action of a press by its tag.
#pragma once

#include <QColor>
#include <QPointer>
#include <QVector>

#include "shell/skin_link.h"

namespace pellacor {

class CLinkGroup {
 public:
  void AddLinkLabels(QWidget* myform);
  void Init(QColor nActiveColor, QColor nDisabledColor, QColor nOriginalColor, int nStyle);
  void InitLabelHelpFile(const QString& szHelpFile) { helpFile_ = szHelpFile; }
  void ButtonEnter(SkinLink* link);
  void ButtonDown(SkinLink* link);
  void ButtonUp(SkinLink* link);
  void ClearCurLink();
  void ShowLabel(const QString& szTag);
  void HideLabel(const QString& szTag);
  void EnableLabel(const QString& szTag, bool bEnabled);
  SkinLink* GetLabel(const QString& szTag) const;

 private:
  void paint(SkinLink* link, bool hover);
  QPointer<QWidget> form_;
  QVector<QPointer<SkinLink>> links_;
  QColor active_ = Qt::red, disabled_ = QColor(0x40, 0x40, 0x40), original_ = Qt::blue;
  int style_ = 0;
  QString helpFile_;
  QPointer<SkinLink> current_;
};

}  // namespace pellacor
