/*
 * Drives the practice window's page of questions through a script module loaded into the view.
 * Each edit becomes a call to one of the module's functions, named along with its arguments. An
 * edit either runs at once or, while a OnePass lives, is held in pass_ and sent as one batch call
 * when the outermost pass ends. Loading writes the opening markup with the first questions and
 * hands the rest to the app scheme handler under a token the page fetches. Degree marks asked for
 * before filling go into that same script. Reads come back through callbacks passed to the view's
 * runScript.
 */
#include "forms/practice_page.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringMatcher>
#include <QWidget>

#include <utility>

#include "program/gbk_text.h"
#include "shell/html_view.h"

namespace pellacor {

using namespace practice;

namespace {

// The page's script module, given to every page the window loads.
const QString& practiceScript() {
  // Read once on first use; if the resource cannot be opened, the script is empty for the rest of
  // the run.
  static const QString script = [] {
    QFile f(QStringLiteral(":/practice/practice.js"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }();
  return script;
}

QString commentText(const QString& comment) {
  // An empty comment gives an empty string, so the inserted element still exists but shows no
  // label.
  return comment.isEmpty() ? QString() : QStringLiteral("  解析：") + comment;
}

const QVariantMap& linkStyle() {
  static const QVariantMap style{{QStringLiteral("color"), QStringLiteral("blue")},
                                 {QStringLiteral("text-decoration"), QStringLiteral("underline")},
                                 {QStringLiteral("cursor"), QStringLiteral("pointer")},
                                 {QStringLiteral("font-size"), QStringLiteral("12px")}};
  return style;
}

const QVariantMap& correctStyle() {
  static const QVariantMap style{{QStringLiteral("color"), QStringLiteral("#008000")},
                                 {QStringLiteral("font-weight"), QStringLiteral("bold")},
                                 {QStringLiteral("text-decoration"), QStringLiteral("underline")}};
  return style;
}

QVariantMap colour(const QString& value) { return {{QStringLiteral("color"), value}}; }
QVariantMap visibility(bool shown) {
  return {{QStringLiteral("visibility"), shown ? QStringLiteral("visible") : QStringLiteral("hidden")}};
}

// Every question's markup begins with its degree picture.
const QString kQuestionStart = QStringLiteral("<img border='0' width='14' height='21'  src= ' ' id='Degree");
// Questions put into the page by the script that opens it: the first screen with room to spare,
// even zoomed in. The others follow in chunks small enough to keep the page responsive.
constexpr int kFirstQuestions = 25;
constexpr int kQuestionsPerChunk = 200;

// The page's markup cut before questions: the opening part with the first questions, then the
// rest in chunks of whole questions, in page order.
QStringList pagePieces(const QString& html) {
  // Cuts depend on every question starting with exactly kQuestionStart; a question whose markup
  // differs is not counted and stays inside its neighbour's piece.
  static const QStringMatcher start(kQuestionStart);
  QStringList pieces;
  qsizetype from = 0;
  // The search restarts one character past each match, so every question start is found once, in
  // page order, and counted from 0.
  for (qsizetype at = start.indexIn(html), question = 0; at >= 0; at = start.indexIn(html, at + 1), ++question) {
    // A cut is made before question 25, then before 225, 425 and so on. With 300 questions this
    // gives three pieces: the opening part with questions 0 to 24, then 25 to 224, then 225 to
    // 299. With 25 or fewer questions, the whole page is a single piece.
    if (question < kFirstQuestions || (question - kFirstQuestions) % kQuestionsPerChunk != 0) continue;
    pieces << html.mid(from, at - from);
    from = at;
  }
  // The last piece runs to the end of the markup, so it also carries whatever follows the final
  // question.
  pieces << html.mid(from);
  return pieces;
}

QString degreeId(int k) { return QStringLiteral("Degree%1").arg(k); }
QString choiceId(int k, int c) { return QStringLiteral("Choice%1-%2").arg(k).arg(c); }
// The choice here is 1-based and becomes a letter: 1 gives radio<k>-A and 3 gives radio<k>-C.
// choiceId, by contrast, takes a 0-based c.
QString radioId(int k, int choice) { return QStringLiteral("radio%1-%2").arg(k).arg(QChar(u'A' + choice - 1)); }

}  // namespace

PracticePage::PracticePage(HtmlView* view, const PracticeSession& session) : view_(view), session_(session) {
  // No script of the window may see a page whose questions are still arriving.
  view_->setScriptPrelude(QStringLiteral("window.practice && practice.flush();"));
}

PracticePage::~PracticePage() {
  // While the program ends, the handler may be gone with the web profile.
  if (!QCoreApplication::closingDown()) dropRest();
}

// The rest of a page that was closed or replaced before it fetched it would stay held.
void PracticePage::dropRest() {
  // std::exchange clears the token before the handler is called, so the same body is never dropped
  // twice.
  if (!restToken_.isEmpty()) AppSchemeHandler::instance()->dropBody(std::exchange(restToken_, QString()));
}

QUrl PracticePage::blankPage(int productMode) {
  // Only product mode 5 uses the grammar guide's blank page; every other mode uses the word page.
  return HtmlView::localUrl(productMode == 5 ? QStringLiteral("grammarguide/zerovir_grammarqtblank.htm")
                                             : QStringLiteral("localwebpage/wordsqtblank.htm"));
}

QString PracticePage::callScript(const QString& function, const QVariantList& args) {
  return HtmlView::scriptCall(QStringLiteral("practice"), function, args);
}

void PracticePage::call(const QString& function, const QVariantList& args) {
  // Inside a pass the call is stored as a [function, args] pair instead of running; takePass later
  // turns the stored pairs into one batch call.
  if (inPass_) {
    pass_.append(QVariant(QVariantList{function, args}));
    return;
  }
  view_->runScript(callScript(function, args));
}

// Only the first pass opened on a page is the outer one; nested passes just add to its held edits.
PracticePage::OnePass::OnePass(PracticePage* page) : page_(page), outer_(!page->inPass_) { page_->inPass_ = true; }

PracticePage::OnePass::~OnePass() {
  // An inner pass leaves the flag set and the edits held, so they go out only with the outermost
  // pass.
  if (!outer_) return;
  page_->inPass_ = false;
  if (const QString script = page_->takePass(); !script.isEmpty()) page_->view_->runScript(script);
}

QString PracticePage::takePass() {
  QVariantList calls;
  // Swapping empties pass_ before the script is built, so a later pass starts with nothing held.
  calls.swap(pass_);
  return calls.isEmpty() ? QString() : callScript(QStringLiteral("batch"), {QVariant(calls)});
}

void PracticePage::value(const QString& function, const QVariantList& args, std::function<void(const QVariant&)> done) {
  view_->runScript(callScript(function, args), std::move(done));
}

void PracticePage::setStyles(const QString& id, const QVariantMap& styles) {
  call(QStringLiteral("setStyles"), {id, styles});
}

void PracticePage::setAttr(const QString& id, const QString& name, const QString& value) {
  call(QStringLiteral("setAttr"), {id, name, value});
}

void PracticePage::insertAfter(const QString& after, const QString& tag, const QString& id, const QString& text,
                               const QVariantMap& styles) {
  call(QStringLiteral("insertAfter"), {after, tag, id, text, styles});
}

QString PracticePage::degreeImage(int degree) const {
  return HtmlView::pageUrl(QStringLiteral("file:///") + session_.context().installDir +
                           QStringLiteral("/grammarinterface/ChoiceQtForm/%1.gif").arg(degree))
      .toString();
}

// ---- Loading

void PracticePage::load(const QString& title, int zoomPercent, QObject* keys, std::function<void()> ready) {
  // Cleared at once, so showDegrees calls made before this load's callback are kept for the fill
  // instead of being sent to a page that is about to be replaced.
  filled_ = false;
  view_->loadOrBlankThen(
      blankPage(session_.context().productMode), title,
      [this, zoomPercent, keys, ready = std::move(ready), html = fromGbk(session_.pageHtml()), load = ++loads_] {
        // One script, so the page is drawn once, filled and armed; the questions past the first
        // screen follow (their chunks joined by NUL, which page text never holds).
        QStringList pieces = pagePieces(html);
        // The module script must come first, because the steps after it call its functions.
        QStringList steps{practiceScript(), HtmlView::bodyHtmlScript(pieces.takeFirst())};
        // Any body still held from an earlier load is released before a new token replaces it.
        dropRest();
        if (!pieces.isEmpty()) {
          restToken_ = AppSchemeHandler::instance()->putBody(pieces.join(QChar(0)));
          steps << callScript(QStringLiteral("insertRest"), {restToken_});
        }
        steps << callScript(QStringLiteral("background"), {QStringLiteral("#f8f8f8")});
        if (zoomPercent != 100) steps << callScript(QStringLiteral("zoom"), {zoomPercent});
        steps << callScript(QStringLiteral("armPage"), {});
        // A page replaced by a later load before it was filled leaves the marks to that one.
        if (load == loads_) {
          // Only the latest showDegrees request survives until the fill, and it is consumed here.
          if (degreesOnFill_) steps << degreeScript(*std::exchange(degreesOnFill_, std::nullopt));
          filled_ = true;
        }
        // The final expression gives the joined script a plain value to return, so the callback
        // below fires once everything has run.
        steps << QStringLiteral("1");
        // Key presses are filtered on the view's focus proxy; nothing is installed when either the
        // proxy or `keys` is null.
        if (QWidget* proxy = view_->focusProxy(); proxy && keys) proxy->installEventFilter(keys);
        view_->runScript(steps.join(QStringLiteral(";\n")), [ready](const QVariant&) { ready(); });
      });
}

void PracticePage::zoom(int percent) { call(QStringLiteral("zoom"), {percent}); }

// ---- Degrees

// Before the page is filled, the marks go into the script that fills it: the page is laid out
// once with them instead of once more for a mark per question.
void PracticePage::showDegrees(bool show) {
  // Before the fill, each call overwrites the previous request, so only the last show or hide
  // applies.
  if (!filled_) {
    degreesOnFill_ = show;
    return;
  }
  OnePass pass(this);
  degreeEdits(show);
}

void PracticePage::degreeEdits(bool show) {
  for (int k = 0; k < session_.nPageQtNum(); ++k) {
    // Positions are 0-based here and element ids 1-based. The degree is looked up by the question
    // number at that position, not by the position itself.
    if (!session_.positionShown(k)) continue;
    const QString id = degreeId(k + 1);
    setStyles(id, visibility(show));
    if (show) setAttr(id, QStringLiteral("src"), degreeImage(session_.progress.degree[session_.anPageQtNo[k]]));
  }
}

QString PracticePage::degreeScript(bool show) {
  // Unlike OnePass, this collects the edits and returns them as a script without running it, so
  // load can add them to its own single script.
  inPass_ = true;
  degreeEdits(show);
  inPass_ = false;
  return takePass();
}

void PracticePage::setDegree(int k, int n, int degree) {
  setAttr(degreeId(k), QStringLiteral("src"), degreeImage(degree));
  // The name attribute records "<n>-<degree>", for example "17-3" for question 17 at degree 3.
  setAttr(degreeId(k), QStringLiteral("name"), QStringLiteral("%1-%2").arg(n).arg(degree));
}

void PracticePage::setDegreeOfShown(int degree) {
  OnePass pass(this);
  for (int k = 0; k < session_.nPageQtNum(); ++k) {
    if (!session_.positionShown(k)) continue;
    // The name is written before the picture, the reverse of setDegree's order; each call is a
    // separate page edit.
    setAttr(degreeId(k + 1), QStringLiteral("name"), QStringLiteral("%1-%2").arg(session_.anPageQtNo[k]).arg(degree));
    setAttr(degreeId(k + 1), QStringLiteral("src"), degreeImage(degree));
  }
}

// ---- Marks, answers and comments

// A question left unanswered this time shows the choice of an earlier run, checked and in red.
void PracticePage::showEarlierChoice(const PositionMark& m) {
  // lastChoice is 1-based and 0 means no earlier choice. With lastChoice 2 at position k 4, the
  // cell Choice5-1 turns red and radio5-B is checked.
  if (m.lastChoice == 0) return;
  setStyles(QStringLiteral("Problem%1").arg(m.n), colour(QStringLiteral("#808080")));
  setStyles(choiceId(m.k + 1, m.lastChoice - 1), colour(QStringLiteral("#FF0000")));
  call(QStringLiteral("check"), {radioId(m.k + 1, m.lastChoice), true});
}

void PracticePage::colourCorrectCell(const PositionMark& m) { setStyles(choiceId(m.k + 1, m.correct), correctStyle()); }

void PracticePage::drawMark(const PositionMark& m, bool showDegree) {
  // RW<n> is the right/wrong picture, keyed by question number while the choice cells are keyed by
  // position.
  const QString rw = QStringLiteral("RW%1").arg(m.n);
  setStyles(rw, visibility(true));
  if (m.right) {
    setAttr(rw, QStringLiteral("src"), QStringLiteral("right.bmp"));
  } else {
    // picked is 1-based, so picked 1 colours cell Choice<k+1>-0. The degree picture changes only
    // on a wrong answer that raised the degree, and only while degrees are shown.
    setStyles(choiceId(m.k + 1, m.picked - 1), colour(QStringLiteral("#FF0000")));
    if (m.degreeRaised && showDegree) setAttr(degreeId(m.k + 1), QStringLiteral("src"), degreeImage(m.degree));
    setAttr(rw, QStringLiteral("src"), QStringLiteral("wrong.bmp"));
  }
  // The name is written for right and wrong answers alike, so it always holds the degree after
  // this pass.
  setAttr(degreeId(m.k + 1), QStringLiteral("name"), QStringLiteral("%1-%2").arg(m.n).arg(m.degree));
  colourCorrectCell(m);
  showComment(m.k);
}

void PracticePage::drawPass(const PassResult& pass, bool showEarlierChoices, bool showDegree) {
  // Every mark, revealed answer and comment of the pass reaches the page as a single batch script.
  OnePass onePass(this);
  for (const PositionMark& m : pass.marked) drawMark(m, showDegree);
  for (const PositionMark& m : pass.revealed) {
    if (showEarlierChoices) showEarlierChoice(m);
    // Revealed positions colour the correct cell only when the mark asks for it, while their
    // comment is always shown.
    if (m.showCorrect) colourCorrectCell(m);
    showComment(m.k);
  }
}

void PracticePage::revealAnswer(const PositionMark& m, bool showEarlierChoice) {
  if (showEarlierChoice) this->showEarlierChoice(m);
  colourCorrectCell(m);
  showComment(m.k);
}

void PracticePage::showComment(int k) {
  const CommentView v = session_.commentView(k);
  const QString commentId = QStringLiteral("Comment%1").arg(v.n);
  // The comment is inserted after answ<k+1> but keyed by the question number v.n.
  insertAfter(QStringLiteral("answ%1").arg(k + 1), QStringLiteral("a"), commentId, commentText(v.comment),
              {{QStringLiteral("color"), QStringLiteral("#336699")},
               {QStringLiteral("font-size"), QStringLiteral("14px")},
               {QStringLiteral("white-space"), QStringLiteral("pre-wrap")}});
  // When learner notes are shown, each element is inserted after the one before it, so the page
  // order is comment, edit link, line break, note.
  if (!session_.showsLearnerNotes()) return;
  const QString editId = QStringLiteral("CmtEdit%1").arg(v.n);
  insertAfter(commentId, QStringLiteral("a"), editId, QStringLiteral("编辑用户注释"), linkStyle());
  const QString brId = QStringLiteral("CmtBr%1").arg(v.n);
  insertAfter(editId, QStringLiteral("br"), brId, QString(), QVariantMap{});
  // A missing note gives an empty element, so the edit link still has a place to write into.
  insertAfter(brId, QStringLiteral("a"), QStringLiteral("UserComment%1").arg(v.n), v.note.value_or(QString()),
              {{QStringLiteral("color"), QStringLiteral("#804000")},
               {QStringLiteral("font-size"), QStringLiteral("14px")},
               {QStringLiteral("white-space"), QStringLiteral("pre-wrap")}});
}

void PracticePage::showAllComments() {
  OnePass pass(this);
  for (int k = 0; k < session_.nPageQtNum(); ++k) {
    if (!session_.positionShown(k)) continue;
    // The edit link is placed after the answer and the comment after the link, which is the
    // reverse of showComment's order. The caption depends on whether the library comment is empty.
    const int n = session_.anPageQtNo[k];
    const QString comment = session_.libraryComment(n);
    const QString editId = QStringLiteral("CmtEdit%1").arg(n);
    insertAfter(QStringLiteral("answ%1").arg(k + 1), QStringLiteral("a"), editId,
                comment.isEmpty() ? QStringLiteral("添加解析") : QStringLiteral("编辑解析"), linkStyle());
    insertAfter(editId, QStringLiteral("a"), QStringLiteral("Comment%1").arg(n), commentText(comment),
                {{QStringLiteral("color"), QStringLiteral("#336699")},
                 {QStringLiteral("font-size"), QStringLiteral("12px")},
                 {QStringLiteral("white-space"), QStringLiteral("pre-wrap")}});
  }
}

// ---- Edits

void PracticePage::removePositions(const std::vector<int>& positions) {
  OnePass pass(this);
  for (int k : positions) {
    // The stem goes by question number, while the choice table and degree picture go by position
    // k+1 (k is 0-based).
    call(QStringLiteral("remove"), {QStringLiteral("Problem%1").arg(session_.anPageQtNo[k])});
    call(QStringLiteral("remove"), {QStringLiteral("table%1").arg(k + 1)});
    call(QStringLiteral("remove"), {degreeId(k + 1)});
  }
}

void PracticePage::markDeleted(int n, bool deleted) {
  setStyles(QStringLiteral("Problem%1").arg(n),
            colour(deleted ? QStringLiteral("#ff0000") : QStringLiteral("#000000")));
}

void PracticePage::rewriteQuestion(int n, int k, int answer, const QString& stem, const QStringList& choices) {
  // The stem is renumbered from the position, for example k 4 shows "5. <stem>".
  view_->setElementText(QStringLiteral("Problem%1").arg(n), QStringLiteral("%1. %2").arg(k + 1).arg(stem));
  // answer is 0-based; answer 2 for question 17 sets the name to "C-17".
  setAttr(QStringLiteral("answ%1").arg(k + 1), QStringLiteral("name"),
          QStringLiteral("%1-%2").arg(QChar(u'A' + answer)).arg(n));
  // The bound check comes first so abAnswerShown is never indexed past the page's positions;
  // colours and the right/wrong picture are rewritten only for questions already answered and
  // shown.
  const bool shown = k < session_.nPageQtNum() && session_.abAnswerShown[k];
  // lastChoice is 1-based, so 0 matches no cell (c == -1) and the picture below shows wrong.
  const int last = session_.progress.lastChoice[n];
  for (int c = 0; c < choices.size(); ++c) {
    const QString cell = choiceId(k + 1, c);
    view_->setElementText(cell, QStringLiteral("%1) %2").arg(QChar(u'A' + c)).arg(choices[c]));
    if (!shown) continue;
    QVariantMap style{{QStringLiteral("color"), QStringLiteral("#000000")},
                      {QStringLiteral("font-weight"), QStringLiteral("normal")},
                      {QStringLiteral("text-decoration"), QStringLiteral("none")}};
    // The correct cell takes the correct style even when it was also the learner's choice; any
    // other chosen cell turns red, and the remaining cells are reset to plain black.
    if (c == answer)
      style = correctStyle();
    else if (c == last - 1)
      style[QStringLiteral("color")] = QStringLiteral("#ff0000");
    setStyles(cell, style);
  }
  if (shown)
    setAttr(QStringLiteral("RW%1").arg(n), QStringLiteral("src"),
            last == answer + 1 ? QStringLiteral("right.bmp") : QStringLiteral("wrong.bmp"));
}

void PracticePage::setText(const QString& id, const QString& text) { view_->setElementText(id, text); }

// ---- Questions to the page

void PracticePage::positionInView(std::function<void(int)> done) {
  // Questions count as in view when at least half of their choices show.
  static const QString script = QStringLiteral(
      "(function(){var t=document.querySelectorAll('table[id^=table]'),h=window.innerHeight,seen=[];"
      "for(var i=0;i<t.length;i++){var r=t[i].getBoundingClientRect();"
      "if(r.top>=-r.height/2&&r.bottom<=h+r.height/2)seen.push({k:parseInt(t[i].id.substring(5)),m:(r.top+r.bottom)/"
      "2});}"
      "if(!seen.length)return 0;"
      "var a=document.activeElement;if(a&&a.type==='radio'){var f=parseInt(String(a.name).substring(5));"
      "for(var j=0;j<seen.length;j++)if(seen[j].k===f)return f;}"
      "for(var j=0;j<seen.length;j++)if(!document.querySelector('input[name=\"radio'+seen[j].k+'\"]:checked'))return "
      "seen[j].k;"
      "var b=seen[0];seen.forEach(function(s){if(Math.abs(s.m-h/2)<Math.abs(b.m-h/2))b=s;});return b.k;})()");
  // A result that is not a number converts to 0, the same value the script returns when no
  // question is in view.
  view_->runScript(script, [done = std::move(done)](const QVariant& v) { done(v.toInt()); });
}

void PracticePage::choiceExists(int k, int choice, std::function<void(bool)> done) {
  value(QStringLiteral("exists"), {radioId(k, choice)},
        [done = std::move(done)](const QVariant& v) { done(v.toBool()); });
}

void PracticePage::checkChoice(int k, int choice) { call(QStringLiteral("check"), {radioId(k, choice), true}); }

void PracticePage::sentenceTexts(int n, int k, int c, std::function<void(const QString&, const QString&)> done) {
  value(QStringLiteral("texts"), {QStringList{QStringLiteral("Problem%1").arg(n), choiceId(k, c)}},
        [done = std::move(done)](const QVariant& texts) {
          const QVariantList t = texts.toList();
          // If the page does not return exactly two texts, done is never called.
          if (t.size() == 2) done(t[0].toString(), t[1].toString());
        });
}

void PracticePage::selection(std::function<void(const QString&)> done) {
  value(QStringLiteral("selection"), {}, [done = std::move(done)](const QVariant& v) { done(v.toString()); });
}

void PracticePage::copyForPrinting(HtmlView* sheet, std::function<void()> done) {
  value(QStringLiteral("bodyHtml"), {}, [this, sheet, done = std::move(done)](const QVariant& body) {
    // The copied body is loaded into the sheet's own blank page for the same product. The module
    // script is run there first because forPrinting belongs to it.
    sheet->loadThen(blankPage(session_.context().productMode), [sheet, done, html = body.toString()](bool) {
      sheet->runScript(practiceScript());
      sheet->setBodyHtml(html);
      sheet->runScript(QStringLiteral("window.practice && practice.forPrinting(); 1"),
                       [done](const QVariant&) { done(); });
    });
  });
}

}  // namespace pellacor
