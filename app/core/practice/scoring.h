// Test countdown, scores and the score board, and the states of the practice window's links.
#pragma once

#include <QString>

namespace pellacor::practice {

constexpr int kSecondsPerTestQuestion = 20;

// Rounded to the nearest integer, a half to the even neighbour (12.5 -> 12, 37.5 -> 38).
int roundHalfEven(double x);

// "hh:mm:ss" of a number of milliseconds, each part at least two digits.
QString timeText(long long ms);

// The countdown of a test: 20 s per question, one tick a second.
class Countdown {
 public:
  void start(int questions) { left_ = questions * kSecondsPerTestQuestion; }
  int secondsLeft() const { return left_; }
  QString startText() const { return timeText(1000LL * left_); }
  // One tick; the label text after it. `expired` turns true when the time is up.
  QString tick(bool* expired);

 private:
  int left_ = 0;
};

enum class BoardPicture { Full, Happy, Why, Sad };  // img100, imgHappyDog, imgWhyDog, imgdog

struct ScoreBoard {
  bool show = false;  // false: a practice pass without any answer, no board
  QString message;    // lbMsg, or the message box text when no board is shown
  int score = 0;
  BoardPicture picture = BoardPicture::Sad;
  bool digestHint = false;   // lbDigest: wrong questions can go to the wrong-question book
  bool offerDigest = false;  // btDigest: ... and this pass has some
};

// The board after a pass: `pageCount` questions on the page, `done` answered, `wrong` of them wrong.
// `ownQuestions` is true for user books and imported libraries, which have no wrong-question book.
ScoreBoard scoreBoard(bool testMode, int pageCount, int done, int wrong, bool ownQuestions);

BoardPicture boardPicture(int score);

enum class LinkState { Enabled, Disabled, Hidden };

// The links of the practice window whose state follows the run.
struct LinkStates {
  LinkState submit = LinkState::Enabled;     // sub-lbSubmit
  LinkState redo = LinkState::Disabled;      // sub-lbRedo
  LinkState onlyDone = LinkState::Disabled;  // sub-lbOnlyDone
  LinkState onlyWrong = LinkState::Enabled;  // sub-lbOnlyWrong
  LinkState randomize = LinkState::Hidden;   // sub-lbRandomize
  LinkState setDegree = LinkState::Enabled;  // sub-lbSetDegree
  LinkState toGrammar = LinkState::Enabled;  // sub-lbToGrammar

  static LinkStates atLoad(int productMode);
  void toTest();
  void submitted(int wrongCount);
  void rebuilt();
  void onlyWrongClicked(bool filters);
  void onlyDoneClicked();
};

}  // namespace pellacor::practice
