// The score board shown after a submission: score, picture and the offer to extract wrong questions.
#pragma once

#include <QLabel>

#include "forms/practice_dialog.h"
#include "scoring.h"

namespace pellacor {

class BoardForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit BoardForm(QWidget* parent = nullptr);
  // Shows the model's board of a pass: message, score, picture and the digest offer.
  void showScore(const practice::ScoreBoard& board);
  Q_INVOKABLE void SetScore(int nScore);
  Q_INVOKABLE void NoDigestWrong();
  void setMessage(const QString& text);
  QString shownPicture() const { return picture_; }  // img100, imgHappyDog, imgWhyDog or imgdog
  bool digestOffered() const;
  Q_INVOKABLE void btDigest_click();
  Q_INVOKABLE void btReturn_Click() { accept(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLabel *lbMsg, *lbScore, *lbDigest, *picture;
  QString picture_;
};

}  // namespace pellacor
