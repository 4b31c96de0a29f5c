// The page of questions in the practice window: every edit the window makes to it, through the
// page's script module, by the element ids the rendered page carries (Problem<n>, table<k>,
// Degree<k>, Choice<k>-<c>, radio<k>-<letter>, RW<n>, answ<k>, Comment<n>, ...).
// It reads the session and changes nothing in it.
#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

#include "practice_session.h"

class QObject;

namespace pellacor {

class HtmlView;

class PracticePage {
 public:
  PracticePage(HtmlView* view, const practice::PracticeSession& session);
  ~PracticePage();
  PracticePage(const PracticePage&) = delete;
  PracticePage& operator=(const PracticePage&) = delete;

  // The empty page a product's questions are written into.
  static QUrl blankPage(int productMode);

  // Loads the session's page at a zoom in percent (the built-in empty page with this title when the
  // product's blank page is refused); `keys` gets the page's key presses, `ready` runs once the page
  // is filled and armed. Edits made before then are held by the view and follow.
  void load(const QString& title, int zoomPercent, QObject* keys, std::function<void()> ready);
  void zoom(int percent);

  // Degree pictures of the shown questions.
  void showDegrees(bool show);
  // One question's degree (k 1-based), or every shown question's.
  void setDegree(int k, int n, int degree);
  void setDegreeOfShown(int degree);

  // A pass just evaluated: marks, revealed answers and comments.
  void drawPass(const practice::PassResult& pass, bool showEarlierChoices, bool showDegree);
  void revealAnswer(const practice::PositionMark& m, bool showEarlierChoice);
  // The comment (and the learner's note, grammar product) under the answer at position k.
  void showComment(int k);
  // Every shown question's comment with its edit link (the learner's own libraries).
  void showAllComments();

  void removePositions(const std::vector<int>& positions);
  void markDeleted(int n, bool deleted);
  // A question edited in place (k 0-based): stem, answer, choices and their colours.
  void rewriteQuestion(int n, int k, int answer, const QString& stem, const QStringList& choices);
  void setText(const QString& id, const QString& text);

  // The page position (1-based) the learner is at, 0 when none: the question whose choice has the
  // focus, else the first one in view not answered yet, else the one nearest the middle of the view.
  void positionInView(std::function<void(int k)> done);
  // Whether position k (1-based) has choice `choice` (1 = A), and checking it.
  void choiceExists(int k, int choice, std::function<void(bool)> done);
  void checkChoice(int k, int choice);
  // The stem and the choice c of question n at position k, as the page shows them.
  void sentenceTexts(int n, int k, int c, std::function<void(const QString& stem, const QString& choice)> done);
  // The text the learner selected.
  void selection(std::function<void(const QString&)> done);
  // Copies the page into `sheet`, laid out for printing; `done` runs once it is there.
  void copyForPrinting(HtmlView* sheet, std::function<void()> done);

 private:
  // Edits made while one lives go to the page in one call when it ends: a mark per question on
  // a page of thousands is one script, not thousands.
  class OnePass {
   public:
    explicit OnePass(PracticePage* page);
    ~OnePass();
    OnePass(const OnePass&) = delete;
    OnePass& operator=(const OnePass&) = delete;

   private:
    PracticePage* page_;
    bool outer_;
  };

  static QString callScript(const QString& function, const QVariantList& args);
  void call(const QString& function, const QVariantList& args);
  void value(const QString& function, const QVariantList& args, std::function<void(const QVariant&)> done);
  void setStyles(const QString& id, const QVariantMap& styles);
  void setAttr(const QString& id, const QString& name, const QString& value);
  void insertAfter(const QString& after, const QString& tag, const QString& id, const QString& text,
                   const QVariantMap& styles);
  QString degreeImage(int degree) const;
  void dropRest();
  void degreeEdits(bool show);
  QString degreeScript(bool show);  // the edits of showDegrees as one script
  QString takePass();               // the edits held by a pass as one script, empty when none
  void showEarlierChoice(const practice::PositionMark& m);
  void colourCorrectCell(const practice::PositionMark& m);
  void drawMark(const practice::PositionMark& m, bool showDegree);

  HtmlView* view_;
  const practice::PracticeSession& session_;
  QVariantList pass_;  // edits held by the outermost OnePass
  bool inPass_ = false;
  int loads_ = 0;
  QString restToken_;                  // the questions past the first screen, until the page fetches them
  bool filled_ = false;                // the page of the latest load holds the session's questions
  std::optional<bool> degreesOnFill_;  // showDegrees asked before then
};

}  // namespace pellacor
