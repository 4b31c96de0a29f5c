/*
 * Runs one practice window's session over a question library through PracticeEngine.
 * loadChoiceQuiz or loadPreselected opens the library and gathers candidate question numbers. It
 * then reads the learner's progress and correct answers, and makePage renders the first page into
 * a buffer kept for the session. On that page, pick stores answers by position, submit evaluates
 * them and saves progress, and the filters hide positions through shown_ without re-rendering.
 * Degrees and deletions build up in memory until close, which applies deletions to books or
 * imported libraries and writes progress. may decides which requests the current state allows.
 */
#include "practice_session.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include "books.h"
#include "gbk.h"
#include "int_array_file.h"
#include "program/learner_files.h"
#include "selection.h"

namespace pellacor::practice {

// The space left after the page frame, divided by the largest question block. A capacity below the
// frame gives 0, and makePage then renders nothing.
int maxQuestionsPerPage(int capacity) { return std::max(0, (capacity - kPageFrameBytes) / kMaxQuestionBlockBytes); }

PracticeSession::PracticeSession(PracticeEngine& engine, SessionContext context, int pageCapacity)
    : links(LinkStates::atLoad(context.productMode)),
      engine_(engine),
      ctx_(std::move(context)),
      pageCapacity_(pageCapacity) {}

// close() sets hQuizFile to -1, so a handle already closed there is not closed twice.
PracticeSession::~PracticeSession() {
  if (hQuizFile > 0) engine_.close(hQuizFile);
}

// Backslashes become "/" before the absolute-path test. A relative path is joined to installDir,
// unless installDir is empty.
QString PracticeSession::resolve(const QString& path) const {
  QString p = path;
  p.replace(u'\\', u'/');
  if (ctx_.installDir.isEmpty() || QDir::isAbsolutePath(p)) return p;
  return QDir(ctx_.installDir).filePath(p);
}

QString PracticeSession::tempDir() const {
  return ctx_.tempDir.isEmpty() ? resolve(QStringLiteral("alltmpfile")) : ctx_.tempDir;
}

QString PracticeSession::progressFile() const { return progressFileOf(ctx_.learnerDir, szQtLibFile); }

// A failed open is kept as -1, so every "hQuizFile > 0" test treats it as closed. A negative
// record count is clamped to 0, and abDeleted is sized to one false flag per record.
bool PracticeSession::openLibrary(const QString& qtLibFile, bool scrambled) {
  hQuizFile = engine_.open(resolve(qtLibFile), scrambled);
  if (hQuizFile <= 0) {
    hQuizFile = -1;
    return false;
  }
  nQtNumInLib = std::max(0, engine_.recordCount(hQuizFile));
  abDeleted.assign(static_cast<size_t>(nQtNumInLib), false);
  return true;
}

// Must follow openLibrary: the three arrays are sized by nQtNumInLib and read through the open
// handle.
void PracticeSession::readProgressAndAnswers() {
  progress = readProgress(progressFile(), nQtNumInLib);
  anThisTimeChoice.assign(static_cast<size_t>(nQtNumInLib), 0);
  anAnswer = engine_.answers(hQuizFile, nQtNumInLib);
}

namespace {

// Only numbers of existing records can be candidates.
void keepExisting(std::vector<int32_t>& list, int count) {
  // Drops negatives and numbers at or past count. Book files and index results can name records
  // the library does not hold.
  std::erase_if(list, [count](int32_t n) { return n < 0 || n >= count; });
}

}  // namespace

// Returns the number of questions on the first page, or 0 when the library does not open, no
// candidate remains, or the page cannot be rendered.
int PracticeSession::loadChoiceQuiz(const QString& userQtLib, const QString& qtLibFile, const QString& idxFile,
                                    const std::vector<int32_t>& grammarIds, int minQtClass, int maxQtClass,
                                    int userDoneRange, int enoughQtNum, bool random) {
  szUserQtLib = userQtLib;
  szQtLibFile = qtLibFile;
  szIdxFile = idxFile;
  nUserDoneRange = userDoneRange;
  // An empty userQtLib means a catalogue library, "?UserImport" means an imported library, and any
  // other value is the path of a book.
  if (userQtLib.isEmpty())
    nQtLibKind = LibKind::Library;
  else if (userQtLib == u"?UserImport")
    nQtLibKind = LibKind::Import;
  else
    nQtLibKind = LibKind::Book;
  // Imported libraries are opened with scrambled set to false. Every other library is opened
  // scrambled.
  const bool plainFile = isImportedLibrary(qtLibFile);
  if (!openLibrary(qtLibFile, !plainFile)) return 0;

  anCandidateQtNo.clear();
  if (nQtLibKind == LibKind::Book) {
    // nUserLibQtNum is the book's entry count. close compares deletions against it to tell when
    // every question is gone.
    std::vector<int32_t> book = readIntArrayFile(resolve(userQtLib));
    nUserLibQtNum = static_cast<int>(book.size());
    if (!plainFile && !idxFile.isEmpty()) {
      // With an index, the index keeps only the book's members, with any grammar code and class
      // range -1 to -1. An empty book skips the call, so the candidates stay empty and loading
      // returns 0.
      if (!book.empty()) engine_.choseQts(resolve(idxFile), {}, -1, -1, &book, &anCandidateQtNo);
    } else {
      anCandidateQtNo = book;
    }
  } else if (nQtLibKind == LibKind::Library && !idxFile.isEmpty()) {
    engine_.choseQts(resolve(idxFile), grammarIds, minQtClass, maxQtClass, nullptr, &anCandidateQtNo);
  } else {
    // Without an index, or for an import, every record number from 0 to count-1 is a candidate.
    anCandidateQtNo.resize(static_cast<size_t>(nQtNumInLib));
    for (int n = 0; n < nQtNumInLib; ++n) anCandidateQtNo[n] = n;
    if (nQtLibKind == LibKind::Import) nUserLibQtNum = nQtNumInLib;
  }
  keepExisting(anCandidateQtNo, nQtNumInLib);
  if (anCandidateQtNo.empty()) return 0;

  readProgressAndAnswers();
  // lastChoice is 1-based and anAnswer is 0-based, so lastChoice 2 with answer 1 is right. Range 3
  // keeps only questions last answered wrong, and range 4 only those last answered right.
  // Unanswered questions are dropped in both.
  if (userDoneRange == 3 || userDoneRange == 4) {
    std::erase_if(anCandidateQtNo, [&](int32_t n) {
      const int last = progress.lastChoice[n];
      const bool right = last == anAnswer[n] + 1;
      return last == 0 || (userDoneRange == 3 ? right : !right);
    });
  }
  // Degrees 0 to 9 admit every question at load time.
  if (makePage(0, 9, userDoneRange, enoughQtNum, random) <= 0) return 0;
  bLoaded = true;
  return nPageQtNum();
}

// Range 2 admits done and undone questions alike. szUserQtLib is cleared, so the library kind
// comes from the file name alone.
int PracticeSession::loadPreselected(const QString& qtLibFile, const std::vector<int32_t>& preselected, bool random) {
  szQtLibFile = qtLibFile;
  szIdxFile.clear();
  szUserQtLib.clear();
  nUserDoneRange = 2;
  nQtLibKind = isBookFile(qtLibFile)          ? LibKind::Book
               : isImportedLibrary(qtLibFile) ? LibKind::Import
                                              : LibKind::Library;
  if (!openLibrary(qtLibFile, isScrambledLibrary(qtLibFile))) return 0;
  if (nQtLibKind == LibKind::Import) nUserLibQtNum = nQtNumInLib;
  anCandidateQtNo = preselected;
  keepExisting(anCandidateQtNo, nQtNumInLib);
  if (anCandidateQtNo.empty()) return 0;
  readProgressAndAnswers();
  if (makePage(0, 9, 2, kRebuildQuestionLimit, random) <= 0) return 0;
  bLoaded = true;
  return nPageQtNum();
}

int PracticeSession::makePage(int minDegree, int maxDegree, int doneRange, int enough, bool random) {
  if (anCandidateQtNo.empty() || hQuizFile <= 0) return 0;
  // The shuffle reorders anCandidateQtNo in place, so later pages that do not shuffle keep this
  // order.
  if (random) engine_.shuffle(anCandidateQtNo);

  const int fits = maxQuestionsPerPage(pageCapacity_);
  const int limit = std::min(enough, fits);
  std::vector<int32_t> page;
  bool cut = false;
  for (int32_t n : anCandidateQtNo) {
    const int degree = progress.degree[n];
    const bool done = progress.lastChoice[n] != 0;
    // Range 0 admits undone questions and range 2 admits all. Any other range admits only done
    // ones, which fits ranges 3 and 4 already filtered at load.
    const bool admitted = doneRange == 2 || (doneRange == 0 ? !done : done);
    if (degree < minDegree || degree > maxDegree || !admitted) continue;
    // For example, with enough = 50 and fits = 30, the 31st admitted question sets cut. With
    // enough = 20, limit equals enough, so stopping is not reported as a cut.
    if (static_cast<int>(page.size()) >= limit) {
      cut = limit < enough;  // another question would have been taken but does not fit
      break;
    }
    page.push_back(n);
  }
  if (page.empty()) return 0;

  // The engine takes a count-first list: a page of 7 and 12 is sent as {2, 7, 12}.
  std::vector<int32_t> list;
  list.reserve(page.size() + 1);
  list.push_back(static_cast<int32_t>(page.size()));
  list.insert(list.end(), page.begin(), page.end());
  PageIcons icons;
  icons.remove = nQtLibKind != LibKind::Library;
  icons.digest = true;
  icons.grammar = ctx_.productMode == 5;
  icons.modify = ctx_.productMode == 6;
  const int rendered = engine_.renderPage(hQuizFile, pageBuffer(), pageCapacity_, list.data(), icons,
                                          bShowDoneQts ? progress.lastChoice.data() : nullptr);
  // On failure the buffer is emptied and the notice explains why. The previous page's positions
  // and degree range are left as they were, because commitPage is not reached.
  if (rendered < 0) {
    pageBuffer_[0] = '\0';
    pageNotice_ = QStringLiteral("题目太多，一页放不下，请缩小选题范围后再试。");
    return 0;
  }
  pageNotice_ = cut ? QStringLiteral("题目太多，一页最多只能显示 %1 题，这次只显示了前 %1 题。").arg(fits) : QString();
  nMinUserDegree = minDegree;
  nMaxUserDegree = maxDegree;
  commitPage(std::move(page));
  return nPageQtNum();
}

// The buffer is at least one byte, so index 0 can always hold the terminator even when the
// capacity is 0.
char* PracticeSession::pageBuffer() {
  // Allocated once and never filled: the engine writes a terminated page, and memory it does not
  // touch costs nothing (filling 40 MB was most of the time a short page took).
  if (!pageBuffer_) {
    pageBuffer_ = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(std::max(pageCapacity_, 1)));
    pageBuffer_[0] = '\0';
  }
  return pageBuffer_.get();
}

// Every per-position array is rebuilt to the new page's length. Each position starts shown,
// unanswered and with its answer hidden.
void PracticeSession::commitPage(std::vector<int32_t> page) {
  anPageQtNo = std::move(page);
  shown_.assign(anPageQtNo.size(), true);
  anPageChoice.assign(anPageQtNo.size(), 0);
  abAnswerShown.assign(anPageQtNo.size(), false);
}

void PracticeSession::resetPass() {
  bSubmited = false;
  links.rebuilt();
}

// Uses the stored done range with no shuffle. The pass resets only when a page was actually made.
int PracticeSession::selectQtByDegree(int minDegree, int maxDegree) {
  const int count = makePage(minDegree, maxDegree, nUserDoneRange, kRebuildQuestionLimit, false);
  if (count > 0) resetPass();
  return count;
}

int PracticeSession::randomize() {
  const int count = makePage(nMinUserDegree, nMaxUserDegree, nUserDoneRange, kRebuildQuestionLimit, true);
  if (count > 0) resetPass();
  return count;
}

// The page is the wrong list from the last evaluation, not limited by maxQuestionsPerPage. The
// list becomes the page and is then cleared, so a second call with nothing evaluated returns 0.
int PracticeSession::redoWrong() {
  if (anWrongQtNo.empty()) return 0;
  std::vector<int32_t> list;
  list.push_back(static_cast<int32_t>(anWrongQtNo.size()));
  list.insert(list.end(), anWrongQtNo.begin(), anWrongQtNo.end());
  const int rendered =
      engine_.renderRedoPage(hQuizFile, pageBuffer(), pageCapacity_, list.data(), nQtLibKind != LibKind::Library);
  if (rendered <= 0) return 0;
  pageNotice_.clear();
  commitPage(anWrongQtNo);
  anWrongQtNo.clear();
  nDoneNum = 0;
  resetPass();
  return nPageQtNum();
}

// The countdown is started with the page's question count.
void PracticeSession::toTest() {
  bTestMode = true;
  links.toTest();
  countdown.start(nPageQtNum());
}

// k here is 1-based, while revealAnswer and commentView take 0-based positions. Out-of-range
// positions or choices are ignored.
void PracticeSession::pick(int k, int choice) {
  if (k >= 1 && k <= nPageQtNum() && choice >= 1 && choice <= 5) anPageChoice[k - 1] = choice;
}

// The wrong list and done count are rebuilt from scratch on each call. An answer is right when it
// equals correct + 1, and a wrong one raises the degree only up to kMaxDegree.
PassResult PracticeSession::evaluatePass(bool onlyJustDone, bool autoIncDegree) {
  PassResult r;
  anWrongQtNo.clear();
  nDoneNum = 0;
  for (int k = 0; k < nPageQtNum(); ++k) {
    const int n = anPageQtNo[k];
    PositionMark m;
    m.k = k;
    m.n = n;
    m.correct = correctOf(n);
    const int picked = anPageChoice[k];
    if (picked != 0) {
      // The flag is set only when the stored answer actually changes, so re-submitting the same
      // choices does not force a save.
      if (picked != progress.lastChoice[n]) {
        progress.lastChoice[n] = picked;
        bChoiceChanged = true;
      }
      anThisTimeChoice[n] = picked;
      ++nDoneNum;
      m.picked = picked;
      m.right = picked == m.correct + 1;
      if (!m.right) {
        anWrongQtNo.push_back(n);
        if (autoIncDegree && progress.degree[n] < kMaxDegree) {
          ++progress.degree[n];
          bDegreeChanged = true;
          m.degreeRaised = true;
        }
      }
      m.lastChoice = progress.lastChoice[n];
      m.degree = progress.degree[n];
      abAnswerShown[k] = true;
      r.marked.push_back(m);
    } else if (bTestMode || !onlyJustDone) {
      m.lastChoice = progress.lastChoice[n];
      m.degree = progress.degree[n];
      m.showCorrect = m.lastChoice != 0 || bTestMode;
      abAnswerShown[k] = true;
      r.revealed.push_back(m);
    }
  }
  r.done = nDoneNum;
  r.wrong = nWrongNum();
  return r;
}

// Outside test mode this evaluation reveals nothing for unanswered positions. The score board is
// computed before bTestMode is cleared, so it still reflects a test.
SubmitResult PracticeSession::submit(bool autoIncDegree) {
  SubmitResult s;
  s.pass = evaluatePass(true, autoIncDegree);
  bSubmited = true;
  links.submitted(nWrongNum());
  // What was submitted is kept at once: quitting or a crash later loses none of it.
  if (bDegreeChanged || bChoiceChanged) s.progressSaved = saveProgress();
  s.board = scoreBoard(bTestMode, nPageQtNum(), nDoneNum, nWrongNum(), nQtLibKind != LibKind::Library);
  s.endedTest = bTestMode;
  bTestMode = false;
  return s;
}

// Returns nullopt when the position is out of range or its answer is already shown, so each
// position is revealed at most once.
std::optional<PositionMark> PracticeSession::revealAnswer(int k) {
  if (k < 0 || k >= nPageQtNum() || abAnswerShown[k]) return std::nullopt;
  abAnswerShown[k] = true;
  PositionMark m;
  m.k = k;
  m.n = anPageQtNo[k];
  m.correct = correctOf(m.n);
  m.lastChoice = progress.lastChoice[m.n];
  m.degree = progress.degree[m.n];
  return m;
}

// Capped at 800 characters. A number outside the library gives an empty string without calling the
// engine.
QString PracticeSession::libraryComment(int n) const {
  return n >= 0 && n < nQtNumInLib ? engine_.comment(hQuizFile, n).left(800) : QString();
}

CommentView PracticeSession::commentView(int k) const {
  CommentView v;
  if (k < 0 || k >= nPageQtNum()) return v;
  v.n = anPageQtNo[k];
  v.comment = libraryComment(v.n);
  // The learner's note is capped at 600 characters.
  if (auto note = learnerNote(v.n)) v.note = note->left(600);
  return v;
}

// Learner notes exist only in product mode 5. They are read from commentFileName in the learner's
// folder.
std::optional<QString> PracticeSession::learnerNote(int n) const {
  if (ctx_.productMode != 5) return std::nullopt;
  return engine_.userComment(ctx_.learnerDir + u'/' + ctx_.commentFileName, n);
}

std::vector<int32_t> PracticeSession::shownQuestions() const {
  std::vector<int32_t> out;
  for (int k = 0; k < nPageQtNum(); ++k)
    if (shown_[k]) out.push_back(anPageQtNo[k]);
  return out;
}

// keep receives the library number, this session's choice (0 for none) and the correct answer,
// 1-based. Hidden positions are skipped, so each removed position, 0-based, is reported once.
template <typename Keep>
std::vector<int> PracticeSession::filterShown(Keep keep) {
  std::vector<int> removed;
  for (int k = 0; k < nPageQtNum(); ++k) {
    if (!shown_[k]) continue;
    const int n = anPageQtNo[k];
    if (!keep(n, anThisTimeChoice[n], correctOf(n) + 1)) {
      shown_[k] = false;
      removed.push_back(k);
    }
  }
  return removed;
}

std::vector<int> PracticeSession::removeQtByDegree(int minDegree, int maxDegree) {
  return filterShown([&](int n, int, int) { return keepByDegree(progress.degree[n], minDegree, maxDegree); });
}

std::vector<int> PracticeSession::removeQtByStatus(int deleteMode) {
  return filterShown([&](int, int t, int r) { return keepByStatus(deleteMode, t, r); });
}

std::vector<int> PracticeSession::onlyWrongLeft() {
  links.onlyWrongClicked(true);
  return filterShown([](int, int t, int r) { return answeredWrong(t, r); });
}

// anThisTimeChoice is reset only at load, so this keeps any question answered at any submit of the
// session.
std::vector<int> PracticeSession::removeThisTimeUndone() {
  links.onlyDoneClicked();
  return filterShown([](int, int t, int) { return t != 0; });
}

// Only marks the change. The degree reaches the file at the next submit that saves, or at close.
void PracticeSession::setDegree(int n, int degree) {
  if (n < 0 || n >= nQtNumInLib || degree < 0 || degree > kMaxDegree) return;
  progress.degree[n] = degree;
  bDegreeChanged = true;
}

// Writes at once. The changed flag is cleared only when the write succeeded, so a failed write is
// retried at close.
bool PracticeSession::batSetDegree(int degree) {
  if (degree < 0 || degree > kMaxDegree) return false;
  for (int32_t n : shownQuestions()) progress.degree[n] = degree;
  if (!saveProgress()) return false;
  bDegreeChanged = false;
  return true;
}

// Writes at once. bChoiceChanged is not set, so close only rewrites the file if some other change
// is pending.
bool PracticeSession::restoreUndone() {
  for (int32_t n : shownQuestions()) progress.lastChoice[n] = 0;
  return saveProgress();
}

// Returns the new state. Deletions take effect only at close, and only for books and imports.
bool PracticeSession::toggleDeleted(int n) {
  if (n < 0 || n >= nQtNumInLib) return false;
  abDeleted[n] = !abDeleted[n];
  return abDeleted[n];
}

// Without a learner folder there is nowhere to write, so it reports failure. keep marks which
// entries survive.
bool PracticeSession::saveProgress(const std::vector<bool>& keep) {
  if (ctx_.learnerDir.isEmpty()) return false;
  return writeProgress(progressFile(), progress, keep);
}

namespace {

// Adds the numbers to a book file in one atomic write; the result and what the catalogue must learn.
DigestResult addToBook(const QString& book, const std::vector<int32_t>& existing, bool existed,
                       const std::vector<int32_t>& added) {
  // result is the count added. Nothing is written when nothing is new. Added is reported only if
  // the file now exists, and Changed whenever it existed before.
  DigestResult d;
  d.result = static_cast<int>(added.size());
  if (!added.empty()) {
    std::vector<int32_t> all = existing;
    all.insert(all.end(), added.begin(), added.end());
    if (!writeIntArrayFile(book, all)) {
      d.result = -1;
      return d;
    }
  }
  if (!existed && QFile::exists(book))
    d.event = BookEvent{BookEvent::Kind::Added, QStringLiteral("DigestChoice"), book, {}};
  else if (existed)
    d.event = BookEvent{BookEvent::Kind::Changed, QStringLiteral("DigestChoice"), book, {}};
  return d;
}

bool contains(const std::vector<int32_t>& v, int32_t n) { return std::find(v.begin(), v.end(), n) != v.end(); }

}  // namespace

// n < 0 adds every shown question not already in the book, each once. Otherwise -1 means out of
// range, -2 means already present, and 1 means added. Writing into the open library itself is
// refused.
DigestResult PracticeSession::digest(int n, const QString& bookFile) {
  if (isSourceLibrary(bookFile)) return {kDigestIntoSource, std::nullopt};
  const bool existed = QFile::exists(bookFile);
  const std::vector<int32_t> book = readIntArrayFile(bookFile);
  std::vector<int32_t> added;
  if (n < 0) {
    for (int32_t q : shownQuestions())
      if (!contains(book, q) && !contains(added, q)) added.push_back(q);
  } else {
    if (n >= nQtNumInLib) return {-1, std::nullopt};
    if (contains(book, n)) return {-2, std::nullopt};
    added.push_back(n);
  }
  DigestResult d = addToBook(bookFile, book, existed, added);
  // A single question added reports 1. A failed write keeps its -1.
  if (n >= 0 && d.result > 0) d.result = 1;
  return d;
}

// Adds the shown questions answered wrong this session to the learner's wrong book for this
// library, skipping those already there.
DigestResult PracticeSession::batDigestWrong() {
  const QString bookFile = bookFilePath(ctx_.learnerDir, szQtLibFile, wrongBookName());
  const bool existed = QFile::exists(bookFile);
  const std::vector<int32_t> book = readIntArrayFile(bookFile);
  std::vector<int32_t> added;
  for (int32_t q : shownQuestions())
    if (answeredWrong(anThisTimeChoice[q], correctOf(q) + 1) && !contains(book, q) && !contains(added, q))
      added.push_back(q);
  return addToBook(bookFile, book, existed, added);
}

// After a submit, only positions still shown are exported. Before it, the whole page is.
std::vector<int32_t> PracticeSession::exportList() const { return bSubmited ? shownQuestions() : anPageQtNo; }

// The sentence style writes an .htm file and the other styles a .txt file. The path is returned
// only when the engine reports 1, and an empty string otherwise.
QString PracticeSession::exportQuestions(bool answerBelow, bool keepComment, bool keepSource, int startNo,
                                         const QString& style) {
  const QString dir = tempDir();
  QDir().mkpath(dir);
  ExportRequest r;
  r.outputPath =
      dir + (style == u"opExportSentence" ? QStringLiteral("/tmpexportqt.htm") : QStringLiteral("/tmpexportqt.txt"));
  r.answerBelow = answerBelow;
  r.withComment = keepComment;
  r.keepSource = keepSource;
  r.startNo = startNo;
  r.style = style;
  return engine_.exportQuestions(hQuizFile, r, exportList()) == 1 ? r.outputPath : QString();
}

QString PracticeSession::answerSheetHtml() const {
  QStringList lines{QStringLiteral("<html>"),
                    QStringLiteral("<head>"),
                    QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"zh-cn\">"),
                    QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"),
                    QStringLiteral("<title></title>"),
                    QStringLiteral("</head>"),
                    QStringLiteral("<body>"),
                    QStringLiteral("<table border=\"0\" width=\"600\" id=\"table1\">"),
                    QStringLiteral("<tr>")};
  int cells = 0;
  for (int k = 0; k < nPageQtNum(); ++k) {
    if (!shown_[k]) continue;
    // Numbers are page positions, so hidden positions leave gaps. A correct index of 2 shows as
    // "C".
    lines << QStringLiteral("    <td width=\"120\">%1) %2</td>").arg(k + 1).arg(QChar(u'A' + correctOf(anPageQtNo[k])));
    // A row closes after every fifth cell. A count that is a multiple of five leaves an empty last
    // row.
    if (++cells % 5 == 0) lines << QStringLiteral("</tr>") << QStringLiteral("<tr>");
  }
  lines << QStringLiteral("</tr>") << QStringLiteral("</table>") << QStringLiteral("</body>")
        << QStringLiteral("</html>");
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString PracticeSession::writeAnswerSheet() const {
  const QString dir = tempDir();
  QDir().mkpath(dir);
  const QString path = dir + QStringLiteral("/tmpchoiceans.htm");
  // The page is encoded in GBK to match its gb2312 meta tag. An encoding or write failure returns
  // an empty path.
  const auto bytes = utf8ToGbk(answerSheetHtml().toStdString());
  if (!bytes || !writeWholeFile(path, QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())))) return {};
  return path;
}

// Mode 5 writes the learner's note file and targets "UserComment"+n. Other modes write the library
// comment through the engine and target "Comment"+n. stored is set only in mode 5.
CommentEdit PracticeSession::modifyComment(int n, const QString& comment) {
  CommentEdit e;
  if (ctx_.productMode == 5) {
    e.stored = engine_.writeUserComment(ctx_.learnerDir + u'/' + ctx_.commentFileName, n, comment);
    e.targetId = QStringLiteral("UserComment%1").arg(n);
  } else {
    engine_.setComment(hQuizFile, n, comment);
    e.targetId = QStringLiteral("Comment%1").arg(n);
  }
  // The learner's note is shown as written (as when the answer was revealed), so that opening the
  // editor again does not take the label into the note; the library comment keeps its label.
  if (ctx_.productMode == 5)
    e.text = comment;
  else
    e.text = comment.isEmpty() ? QString() : QStringLiteral("  解析：") + comment;
  return e;
}

int PracticeSession::modifyQuestion(int n, int k, int answer, const QString& stem, const QString& choices,
                                    const QString& comment) {
  // Returns -1 for a bad number or position, or for a refused edit. Returns 1 when written.
  if (n < 0 || n >= nQtNumInLib || k < 0) return -1;
  // The record has five choice slots of 95 bytes: anything more would be cut or refused.
  const QStringList parts = choices.split(u'|', Qt::SkipEmptyParts);
  // Empty parts are skipped, and answer is a 0-based index among the parts that remain. For
  // example, "a||b" gives two choices, so answer 2 is refused.
  if (parts.isEmpty() || parts.size() > 5 || answer < 0 || answer >= parts.size()) return -1;
  for (const QString& p : parts) {
    auto g = utf8ToGbk(p.toStdString());
    if (!g || g->size() > 95) return -1;
  }
  if (engine_.setWholeQuestion(hQuizFile, n, WholeQuestion{answer, stem, choices, comment}) < 1) return -1;
  // The local answer is updated so later evaluation uses the edited one. The comment also goes
  // through modifyComment, which in mode 5 stores it as the learner's note.
  anAnswer[n] = answer;
  modifyComment(n, comment);
  return 1;
}

// Runs once only. The handle is taken and cleared first, so the destructor does not close it
// again. A session that never loaded only closes its handle.
CloseResult PracticeSession::close(const QString& curQtLibFile) {
  CloseResult r;
  if (closed_) return r;
  closed_ = true;
  const int h = hQuizFile;
  hQuizFile = -1;
  if (!bLoaded) {
    if (h > 0) engine_.close(h);
    return r;
  }
  std::vector<int32_t> deleted;
  if (nQtLibKind != LibKind::Library)
    for (int n = 0; n < nQtNumInLib; ++n)
      if (abDeleted[n]) deleted.push_back(n);
  const int d = static_cast<int>(deleted.size());
  const bool changed = bDegreeChanged || bChoiceChanged;
  auto failed = [&r](const QString& file) {
    r.error += QStringLiteral("无法保存文件：") + file + QStringLiteral("\r\n");
  };

  // When every book or import question is deleted, an Emptied event is sent and progress is not
  // saved. Imports carry no book path in that event.
  if (nUserLibQtNum >= 1 && d >= nUserLibQtNum) {
    engine_.close(h);
    r.events.push_back(
        {BookEvent::Kind::Emptied, {}, nQtLibKind == LibKind::Import ? QString() : szUserQtLib, curQtLibFile});
  } else if (d == 0) {
    engine_.close(h);
    if (changed && !saveProgress()) failed(progressFile());
  } else if (nQtLibKind == LibKind::Import) {
    // The engine removes the records. The books of the library are renumbered only when it reports
    // 1.
    const bool removed = engine_.closeAndDeleteQts(h, deleted) == 1;
    engine_.close(h);
    if (!removed) {
      // The library is unchanged, so its books and progress must stay as they are.
      failed(resolve(szQtLibFile));
      if (changed && !saveProgress()) failed(progressFile());
    } else {
      for (const QString& book : booksOfLibrary(ctx_.learnerDir, szQtLibFile)) {
        const std::vector<int32_t> entries = renumberBook(readIntArrayFile(book), deleted);
        // A book left empty is removed rather than written. The Changed event is pushed even when
        // this fails.
        if (entries.empty() ? !QFile::remove(book) : !writeIntArrayFile(book, entries)) failed(book);
        r.events.push_back({BookEvent::Kind::Changed, QStringLiteral("DigestChoice"), book, {}});
      }
      // The keep mask drops the progress entries of deleted records, so the entries line up with
      // the renumbered library.
      std::vector<bool> keep(static_cast<size_t>(nQtNumInLib), true);
      for (int32_t n : deleted) keep[n] = false;
      if (!saveProgress(keep)) failed(progressFile());
      r.events.push_back({BookEvent::Kind::Changed, QStringLiteral("ImportChoice"), curQtLibFile, {}});
    }
  } else {
    engine_.close(h);
    const QString book = resolve(szUserQtLib);
    // For a book, only the deleted numbers leave the book file. The library itself is untouched.
    if (!writeIntArrayFile(book, withoutNumbers(readIntArrayFile(book), deleted))) failed(book);
    if (changed && !saveProgress()) failed(progressFile());
    r.events.push_back({BookEvent::Kind::Changed, QStringLiteral("DigestChoice"), szUserQtLib, {}});
  }
  bDegreeChanged = bChoiceChanged = false;
  return r;
}

Permission PracticeSession::may(Request request) const {
  auto refused = [](const QString& message) { return Permission{false, message}; };
  switch (request) {
    case Request::Submit:
      // Submit and AnswerByKey refusals carry an empty message. Every other refusal explains
      // itself.
      if (bSubmited || !bLoaded) return refused({});
      break;
    case Request::AnswerByKey:
      if (bSubmited || nPageQtNum() == 0) return refused({});
      break;
    case Request::ShowAnswer:
      if (!bSubmited) return refused(QStringLiteral("交卷以后才能看答案。"));
      break;
    case Request::SendSentence:
      if (!bSubmited) return refused(QStringLiteral("交卷之前不能进行此项操作，否则等于看了答案了。"));
      break;
    case Request::ModifyQuestion:
      if (bTestMode) return refused(QStringLiteral("测验模式下，不能修改题目"));
      break;
    case Request::GrammarLink:
      if (bTestMode) return refused(QStringLiteral("测验的时候不能看语法知识"));
      break;
    case Request::Export:
      if (bTestMode) return refused(QStringLiteral("测验模式下，不能导出"));
      break;
    case Request::OnlyWrong:
    case Request::OnlyDone:
      // OnlyWrong is checked for any done question first, then for a wrong one.
      if (nDoneNum == 0) return refused(QStringLiteral("您本次没有做题，执行此功能无意义。"));
      if (request == Request::OnlyWrong && nWrongNum() == 0)
        return refused(QStringLiteral("您本次没有做错的题，执行此功能无意义。"));
      break;
  }
  return {};
}

// cleanPath is applied to both the resolved and the stored library path, so either spelling of the
// book path matches.
bool PracticeSession::isSourceLibrary(const QString& bookFile) const {
  if (szQtLibFile.isEmpty()) return false;
  const QString book = QDir::cleanPath(bookFile);
  return book == QDir::cleanPath(resolve(szQtLibFile)) || book == QDir::cleanPath(szQtLibFile);
}

// The learner's note when those are shown, otherwise the library comment trimmed. An unreadable
// note edits as empty.
QString PracticeSession::noteToEdit(int n) const {
  return showsLearnerNotes() ? learnerNote(n).value_or(QString()) : libraryComment(n).trimmed();
}

// Starting points other than these two keep AfterClose's defaults. The command line closes the
// caller without showing it or refreshing statistics.
AfterClose PracticeSession::afterClose(StartedFrom from) {
  AfterClose a;
  if (from == StartedFrom::CommandLine) {
    a.closeCaller = true;
    a.showCaller = a.refreshStatistics = false;
  } else if (from == StartedFrom::WordFrequencies) {
    a.showCaller = false;  // the word list stays where the learner left it
  }
  return a;
}

// The degree range is the one of the last page made.
QString PracticeSession::infoText() const {
  return QStringLiteral("当前显示共 %1 题，标记值范围从 %2 到 %3")
      .arg(nShownQtNum())
      .arg(nMinUserDegree)
      .arg(nMaxUserDegree);
}

}  // namespace pellacor::practice
