/*
 * Shows the score board after a submission. showScore applies the session's board: the message,
 * the score with its picture, and whether the digest hint and button stay. SetScore turns the
 * score into one of four pictures through practice::boardPicture, shown from the skin or as text
 * when no picture file is found. The digest button closes the board, then calls the calling form's
 * BatDigestWrong by name and reports the outcome.
 */
#include "forms/board_form.h"

#include <QKeyEvent>
#include <QPixmap>

#include "program/program_state.h"
#include "shell/messages.h"

namespace pellacor {

BoardForm::BoardForm(QWidget* parent)
    : PracticeDialog(QStringLiteral("BoardForm"), QStringLiteral("Korvane英语"), QSize(420, 300), parent) {
  // Every control has a fixed place inside the 420×300 dialog.
  lbMsg = addLabel(QStringLiteral("lbMsg"), QString(), QRect(20, 70, 380, 26));
  lbMsg->setStyleSheet(QStringLiteral("color:red; font-size:15px;"));
  lbScore = addLabel(QStringLiteral("lbScore"), QString(), QRect(20, 104, 150, 90));
  lbScore->setAlignment(Qt::AlignCenter);
  lbScore->setStyleSheet(QStringLiteral("color:white; background:#1f4e9c; font-size:48px; font-weight:bold;"));
  picture = addLabel(QStringLiteral("picture"), QString(), QRect(190, 104, 210, 90));
  picture->setAlignment(Qt::AlignCenter);
  lbDigest =
      addLabel(QStringLiteral("lbDigest"), QStringLiteral("    提示：您可以将本次做错的题目摘录下来，以便以后复习！"),
               QRect(20, 200, 380, 40));
  addButton(QStringLiteral("btDigest"), QStringLiteral("摘录错题"), QRect(90, 250, 110, 32));
  addButton(QStringLiteral("btReturn"), QStringLiteral("返  回"), QRect(220, 250, 110, 32));
  finishSetup();
}

void BoardForm::setMessage(const QString& text) {
  lbMsg->setText(text);
  lbMsg->setAccessibleName(text);
}

void BoardForm::showScore(const practice::ScoreBoard& board) {
  setMessage(board.message);
  SetScore(board.score);
  // The two flags act separately: digestHint false hides both the hint and the button, while
  // offerDigest false hides only the button.
  if (!board.digestHint) NoDigestWrong();
  if (!board.offerDigest)
    if (SkinImage* b = buttons_.GetButton(QStringLiteral("btDigest"))) b->hide();
}

void BoardForm::SetScore(int nScore) {
  lbScore->setText(QString::number(nScore));
  lbScore->setAccessibleName(lbScore->text());
  struct Pic {
    const char* name;
    const char* text;
  };
  // In the order of practice::BoardPicture.
  const Pic pics[] = {
      {"img100", "满分！太棒了！"}, {"imgHappyDog", "很好！"}, {"imgWhyDog", "还可以更好"}, {"imgdog", "要加油啊"}};
  // The enum value indexes pics directly, so the table's rows must stay in the enum's order.
  const int i = static_cast<int>(practice::boardPicture(nScore));
  picture_ = QString::fromLatin1(pics[i].name);
  // The picture is looked for in the board's own skin folder and then in the common one.
  // kNoPicture means neither has it, and the caption text is shown instead.
  const QString file = findPicture(joinPath(programState().SkinDir, QStringLiteral("BoardForm")),
                                   joinPath(programState().SkinDir, QStringLiteral("common")), picture_);
  if (file != kNoPicture)
    picture->setPixmap(QPixmap(file).scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    picture->setText(QString::fromUtf8(pics[i].text));
  picture->setAccessibleName(QString::fromUtf8(pics[i].text));
  picture->setAccessibleDescription(picture_);
}

void BoardForm::NoDigestWrong() {
  lbDigest->hide();
  if (SkinImage* b = buttons_.GetButton(QStringLiteral("btDigest"))) b->hide();
}

bool BoardForm::digestOffered() const {
  SkinImage* b = buttons_.GetButton(QStringLiteral("btDigest"));
  return b && !b->isHidden();
}

void BoardForm::btDigest_click() {
  // The board is closed before the digest runs, so the result message appears without the board
  // behind it.
  accept();
  int count = 0;
  // count stays 0 when there is no calling form or the call does not happen. Only a negative count
  // is reported as a failure; 0 still gives the success message.
  if (calling_) QMetaObject::invokeMethod(calling_, "BatDigestWrong", Q_RETURN_ARG(int, count));
  if (count < 0) {
    showMessage(QStringLiteral("摘录失败"), MessageKind::Warning, parentWidget());
    return;
  }
  showMessage(QStringLiteral("错题已经被摘录到“错题本”，您在“习题目录”中的“您摘录的题库”中可以看到。\r\n\r\n"
                             "请注意：已经被摘录过的错题，就不会被再次摘录。\r\n\r\n"
                             "您还可以在做题界面点击“批量摘录”，将当前显示的全部题目摘录到您自己取名的题库中。\r\n\r\n"
                             "将“筛选题目”和“批量摘录”结合使用，就能将重点题目摘录下来，以便以后集中复习。"),
              MessageKind::Information, parentWidget());
}

void BoardForm::keyPressEvent(QKeyEvent* e) {
  // Escape accepts here as Return does, so every key that closes the board gives the same result.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)
    accept();
  else
    PracticeDialog::keyPressEvent(e);
}

}  // namespace pellacor
