/*
 * Computes the practice window's feedback: the test countdown label, the score board after a pass,
 * and the enabled, disabled or hidden state of its links as a run moves through load, test,
 * submission and rebuild. The functions share no state, and the window's events change a
 * LinkStates in place.
 */
#include "scoring.h"

#include <cmath>

namespace pellacor::practice {

// std::nearbyint follows the current rounding mode, which is round-to-nearest-even by default;
// that gives the half-to-even results.
int roundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

QString timeText(long long ms) {
  if (ms < 0) ms = 0;
  const long long hours = ms / 3600000;
  const long long minutes = (ms - hours * 3600000) / 60000;
  // Seconds come from ms % 60000, so 3725999 ms gives 01:02:05; hours are not capped at two
  // digits.
  const long long seconds = (ms % 60000) / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(hours, 2, 10, QChar(u'0'))
      .arg(minutes, 2, 10, QChar(u'0'))
      .arg(seconds, 2, 10, QChar(u'0'));
}

QString Countdown::tick(bool* expired) {
  const int before = left_;
  left_ = before - 1;
  *expired = left_ <= 0;
  // The label shows the seconds left after this tick: with 60 left, it shows 00:00:59 and left_
  // becomes 59; at 1 left it shows 00:00:00 and expires.
  return QStringLiteral("剩余时间：") + timeText(1000LL * before - 1000);
}

BoardPicture boardPicture(int score) {
  if (score >= 95) return BoardPicture::Full;
  if (score >= 80) return BoardPicture::Happy;
  if (score >= 60) return BoardPicture::Why;
  return BoardPicture::Sad;
}

ScoreBoard scoreBoard(bool testMode, int pageCount, int done, int wrong, bool ownQuestions) {
  ScoreBoard b;
  const int right = done - wrong;
  if (!testMode && done < 1) {
    b.message = QStringLiteral("交卷完毕。您一题也没有做");
    return b;
  }
  b.show = true;
  const int base = testMode ? pageCount : done;
  if (testMode)
    b.message = QStringLiteral("共 %1 题, 做对 %2 题").arg(pageCount).arg(right);
  else
    b.message = QStringLiteral("这次一共做了 %1 题,其中做对 %2 题").arg(done).arg(right);
  // A test divides by the whole page, so unanswered questions count as wrong: 8 right of 20 gives
  // 40. A practice divides by the answered ones only.
  b.score = base > 0 ? roundHalfEven(100.0 * right / base) : 0;
  b.picture = boardPicture(b.score);
  b.digestHint = !ownQuestions;
  // Only a score below 95 offers the wrong-question book.
  b.offerDigest = b.digestHint && b.picture != BoardPicture::Full;
  return b;
}

LinkStates LinkStates::atLoad(int productMode) {
  LinkStates s;
  if (productMode == 6) s.toGrammar = LinkState::Hidden;
  return s;
}

void LinkStates::toTest() {
  auto disable = [](LinkState& l) {
    if (l != LinkState::Hidden) l = LinkState::Disabled;
  };
  disable(randomize);
  disable(setDegree);
  disable(toGrammar);
}

void LinkStates::submitted(int wrongCount) {
  submit = LinkState::Disabled;
  redo = wrongCount > 0 ? LinkState::Enabled : LinkState::Disabled;
  onlyDone = LinkState::Enabled;
}

void LinkStates::rebuilt() {
  submit = LinkState::Enabled;
  redo = LinkState::Disabled;
  onlyDone = LinkState::Disabled;
}

void LinkStates::onlyWrongClicked(bool filters) {
  onlyWrong = LinkState::Disabled;
  if (filters) onlyDone = LinkState::Disabled;
}

void LinkStates::onlyDoneClicked() { onlyDone = LinkState::Disabled; }

}  // namespace pellacor::practice
