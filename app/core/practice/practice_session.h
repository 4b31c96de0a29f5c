// One practice run without its window: the open library, the candidates, the page shown, the
// answers of this pass and the learner's progress, and what closing writes back.
// The window draws what these operations report and forwards the learner's actions.
#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "practice_engine.h"
#include "progress.h"
#include "scoring.h"

namespace pellacor::practice {

// The engine's page buffer: 40,000,000 bytes.
constexpr int kPageBufferBytes = 40'000'000;
// Room one rendered question can take at most: 510-byte stem, five 95-byte choices and the
// fixed markup of a block with every icon (checked against the engine by a test).
constexpr int kMaxQuestionBlockBytes = 3584;
// Room of the page's head and tail.
constexpr int kPageFrameBytes = 1024;
// Questions the rebuilds and preselected loads take at most.
constexpr int kRebuildQuestionLimit = 10000;

// The most questions a page buffer of `capacity` bytes holds whatever the questions say.
int maxQuestionsPerPage(int capacity);

enum class LibKind { Library = 0, Book = 1, Import = 2 };

struct SessionContext {
  int productMode = 5;
  QString installDir;  // relative library paths are relative to it
  QString learnerDir;
  QString commentFileName = QStringLiteral("dedevir.dat.cmt");  // the learner's notes (grammar product)
  QString tempDir;  // the scratch folder; "alltmpfile" of installDir when empty
};

// What one page position looks like after a pass was evaluated or its answer revealed.
struct PositionMark {
  int k = 0;           // page position, 0-based
  int n = 0;           // question number
  int picked = 0;      // answer of this pass (1 = A), 0 none
  int correct = 0;     // correct choice, 0-based
  int lastChoice = 0;  // learner's last answer ever (1 = A), 0 never
  bool right = false;
  bool degreeRaised = false;
  int degree = 0;
  bool showCorrect = true;  // an unanswered question shows its answer only after a test or an earlier answer
};

struct PassResult {
  std::vector<PositionMark> marked;    // answered in this pass: mark, reveal and comment
  std::vector<PositionMark> revealed;  // not answered, answer revealed (tests)
  int done = 0;
  int wrong = 0;
};

struct SubmitResult {
  PassResult pass;
  ScoreBoard board;
  bool progressSaved = true;
  bool endedTest = false;  // the degrees hidden during the test may show again
};

// What the catalogue must learn after a run changed one of the learner's books or libraries.
struct BookEvent {
  enum class Kind {
    Added,    // a new book file: the catalogue adds its node
    Changed,  // a book or an imported library changed: its node's count is read again
    Emptied,  // every question of a book or an imported library was deleted: it goes
  };
  Kind kind = Kind::Changed;
  QString bookType;  // Added, Changed: "DigestChoice" (a book) or "ImportChoice" (an imported library)
  QString file;      // the book or the imported library; Emptied: the book, "" for an imported library
  QString library;   // Emptied: the library the catalogue has selected
  bool operator==(const BookEvent&) const = default;
};

struct CloseResult {
  std::vector<BookEvent> events;
  QString error;  // set when a learner file could not be written
};

// Result of an extraction: count (or -1 failure, -2 already in the book, -3 the book is the
// questions' own library) and what changed.
constexpr int kDigestIntoSource = -3;
struct DigestResult {
  int result = 0;
  std::optional<BookEvent> event;
};

// The comment area of a revealed question.
struct CommentView {
  int n = 0;
  QString comment;              // library comment
  std::optional<QString> note;  // learner's own note (grammar product), when readable
};

// The texts of a comment element after an edit: target id and its new text.
struct CommentEdit {
  QString targetId;
  QString text;
  bool stored = true;
};

// What the learner asks the practice window to do; PracticeSession::may answers.
enum class Request {
  Submit,          // hand the page in
  AnswerByKey,     // answer a question by keyboard
  ShowAnswer,      // reveal one answer
  SendSentence,    // send a question, completed, to the sentence program
  ModifyQuestion,  // edit a question
  GrammarLink,     // follow a question's link to its grammar point
  Export,          // export the shown questions
  OnlyWrong,       // keep this pass's wrong questions only
  OnlyDone,        // drop this pass's unanswered questions
};

// Allowed, or refused with what to tell the learner (nothing: refused silently).
struct Permission {
  bool allowed = true;
  QString message;
  explicit operator bool() const { return allowed; }
};

// Where a practice was started from, for what its closing shows.
enum class StartedFrom { Window, WordFrequencies, CommandLine };

// What the windows do once a practice closed.
struct AfterClose {
  bool closeCaller = false;       // a practice of the command line ends the program
  bool showCaller = true;         // the calling window comes back
  bool refreshStatistics = true;  // with the counts of its selected library brought up to date
};

class PracticeSession {
 public:
  PracticeSession(PracticeEngine& engine, SessionContext context, int pageCapacity = kPageBufferBytes);
  ~PracticeSession();
  PracticeSession(const PracticeSession&) = delete;
  PracticeSession& operator=(const PracticeSession&) = delete;

  // Loads; the number of questions on the page, 0 or less when none.
  int loadChoiceQuiz(const QString& userQtLib, const QString& qtLibFile, const QString& idxFile,
                     const std::vector<int32_t>& grammarIds, int minQtClass, int maxQtClass, int userDoneRange,
                     int enoughQtNum, bool random);
  int loadPreselected(const QString& qtLibFile, const std::vector<int32_t>& preselected, bool random);

  // Builds a page from the candidates; 0 when empty (the current page then stays).
  int makePage(int minDegree, int maxDegree, int doneRange, int enough, bool random);
  int selectQtByDegree(int minDegree, int maxDegree);  // degree dialog
  int randomize();                                     // 打乱次序
  int redoWrong();                                     // 重做错题; 0 when there is nothing to redo
  // A message for the learner when the last page was cut to fit the page buffer; else empty.
  const QString& pageNotice() const { return pageNotice_; }
  // The rendered page, zero-terminated, in GBK.
  const char* pageHtml() const { return pageBuffer_ ? pageBuffer_.get() : ""; }

  void toTest();
  // A radio button at page position k (1-based) was picked.
  void pick(int k, int choice);
  PassResult evaluatePass(bool onlyJustDone, bool autoIncDegree);
  SubmitResult submit(bool autoIncDegree);
  // Reveals one answer (k 0-based); nullopt when it is already shown.
  std::optional<PositionMark> revealAnswer(int k);
  CommentView commentView(int k) const;
  // The learner's own note on question n (grammar product), when readable.
  std::optional<QString> learnerNote(int n) const;
  // The library comment of question n (at most 800 characters).
  QString libraryComment(int n) const;

  // Filters of the shown page; each returns the removed positions (0-based).
  std::vector<int> removeQtByDegree(int minDegree, int maxDegree);
  std::vector<int> removeQtByStatus(int deleteMode);
  std::vector<int> onlyWrongLeft();
  std::vector<int> removeThisTimeUndone();
  bool positionShown(int k) const { return k >= 0 && k < static_cast<int>(shown_.size()) && shown_[k]; }

  // Degrees.
  void setDegree(int n, int degree);
  // Every shown question to `degree`, written at once; false when the file could not be written.
  bool batSetDegree(int degree);
  // Forget the last answers of the shown questions (degrees stay), written at once.
  bool restoreUndone();

  // Deletion marks (user books and imports); the new state.
  bool toggleDeleted(int n);

  // Extraction into a book: n >= 0 one question, n < 0 every shown question.
  DigestResult digest(int n, const QString& bookFile);
  DigestResult batDigestWrong();

  // Export: the questions exported (shown ones after a submission, else the page).
  std::vector<int32_t> exportList() const;
  // Writes alltmpfile/tmpexportqt.txt or .htm; the file written, or empty on failure.
  QString exportQuestions(bool answerBelow, bool keepComment, bool keepSource, int startNo, const QString& style);
  // The answer sheet for printing (UTF-8 text of the page, GBK when written).
  QString answerSheetHtml() const;
  // Writes the answer sheet to alltmpfile/tmpchoiceans.htm; the path, or empty on failure.
  QString writeAnswerSheet() const;

  // Edits.
  CommentEdit modifyComment(int n, const QString& comment);
  // 1 stored, -1 refused by the library or malformed choices.
  int modifyQuestion(int n, int k, int answer, const QString& stem, const QString& choices, const QString& comment);

  // Whether the learner may do this now, in this mode, on this page.
  Permission may(Request request) const;
  // Comments go into an export only from the learner's imported libraries.
  bool exportsComments() const { return nQtLibKind == LibKind::Import; }
  // Whether a book file is the library its questions come from: nothing is extracted into itself.
  bool isSourceLibrary(const QString& bookFile) const;
  // The text a note editor opens with: the learner's own note in the grammar product, else the
  // library's comment, so that saving does not wipe it.
  QString noteToEdit(int n) const;
  // The learner's own note shows under a revealed comment (grammar product).
  bool showsLearnerNotes() const { return ctx_.productMode == 5; }
  static AfterClose afterClose(StartedFrom from);

  // Closing: writes what changed and says what the catalogue must learn. A second call does nothing.
  CloseResult close(const QString& curQtLibFile);

  // State (names as the window's).
  int hQuizFile = -1;
  QString szQtLibFile, szIdxFile, szUserQtLib;
  LibKind nQtLibKind = LibKind::Library;
  int nQtNumInLib = 0;
  int nUserLibQtNum = 0;
  std::vector<int32_t> anAnswer;
  Progress progress;  // anDegree and anLastChoice
  std::vector<int32_t> anThisTimeChoice;
  std::vector<bool> abDeleted;
  std::vector<int32_t> anCandidateQtNo;
  std::vector<int32_t> anPageQtNo;  // page order, without the count element
  std::vector<int32_t> anPageChoice;
  std::vector<bool> abAnswerShown;
  std::vector<int32_t> anWrongQtNo;
  int nDoneNum = 0;
  int nMinUserDegree = 0, nMaxUserDegree = 9;
  int nUserDoneRange = 2;
  bool bTestMode = false;
  bool bSubmited = false;
  bool bDegreeChanged = false, bChoiceChanged = false;
  bool bLoaded = false;
  bool bShowDoneQts = false;
  LinkStates links;
  Countdown countdown;

  int nPageQtNum() const { return static_cast<int>(anPageQtNo.size()); }
  // The questions of the page not filtered away (anShownQtNo), in page order.
  std::vector<int32_t> shownQuestions() const;
  int nShownQtNum() const { return static_cast<int>(std::count(shown_.begin(), shown_.end(), true)); }
  int nWrongNum() const { return static_cast<int>(anWrongQtNo.size()); }
  // "当前显示共 N 题，标记值范围从 a 到 b".
  QString infoText() const;
  QString progressFile() const;
  const SessionContext& context() const { return ctx_; }

 private:
  QString resolve(const QString& path) const;
  QString tempDir() const;
  bool openLibrary(const QString& qtLibFile, bool scrambled);
  void readProgressAndAnswers();
  char* pageBuffer();
  void commitPage(std::vector<int32_t> page);
  void resetPass();
  bool saveProgress(const std::vector<bool>& keep = {});
  int correctOf(int n) const { return n >= 0 && n < nQtNumInLib ? anAnswer[n] : 0; }
  template <typename Keep>
  std::vector<int> filterShown(Keep keep);

  PracticeEngine& engine_;
  SessionContext ctx_;
  int pageCapacity_;
  std::unique_ptr<char[]> pageBuffer_;  // see pageBuffer()
  QString pageNotice_;
  std::vector<bool> shown_;  // page positions whose question is still on the page
  bool closed_ = false;
};

}  // namespace pellacor::practice
