/*
 * Implements the practice engine by calling libcorvalis2013 through the library gateway. Paths and
 * text are converted to GBK, and anything GBK cannot express fails before any call is made. Open
 * returns an integer handle that the other per-file calls take. closeAndDeleteQts both ends that
 * handle and removes records. Results come back in fixed-size zeroed buffers that are read as C
 * strings. A missing library function yields -1, so it looks the same as a failed call.
 */
#include "corvalis_engine.h"

#include <string>

#include "program/gbk_text.h"
#include "program/libraries.h"

namespace pellacor::practice {
namespace {

// Text for the C interface; nullopt when GBK cannot express it.
std::optional<std::string> gbk(const QString& s) {
  auto bytes = toGbk(s);
  return bytes ? std::optional<std::string>(bytes->toStdString()) : std::nullopt;
}

// Every call goes through the binding by name; a missing function reads as a failure.
#define CV(missing, name, ...) VC_CALL(Corvalis, missing, name, __VA_ARGS__)

}  // namespace

// Opens for reading and writing first, and falls back to read-only; the result is a handle of zero
// or more, or -1 when both attempts fail.
int CorvalisEngine::open(const QString& path, bool scrambled) {
  auto p = gbk(path);
  if (!p) return -1;
  // A library that cannot be written (an installed grammar library) is still read; edits of it
  // then fail where they are made.
  int h = CV(-1, vcChoiceQtFile_Open, p->c_str(), "r+b", scrambled ? 1 : 0);
  return h >= 0 ? h : CV(-1, vcChoiceQtFile_Open, p->c_str(), "rb", scrambled ? 1 : 0);
}

void CorvalisEngine::close(int h) { CV(-1, vcChoiceQtFile_Close, h); }

int CorvalisEngine::recordCount(int h) { return CV(-1, vcChoiceQtFile_GetRecordNum, h); }

std::vector<int32_t> CorvalisEngine::answers(int h, int count) {
  // The library gets one element more than count; the spare is cut off again, and a count of zero
  // or less gives an empty result.
  std::vector<int32_t> a(static_cast<size_t>(count > 0 ? count : 0) + 1, 0);  // one spare element
  CV(-1, vcChoiceQtFile_GetAnswers, h, a.data());
  a.resize(static_cast<size_t>(count > 0 ? count : 0));
  return a;
}

int CorvalisEngine::choseQts(const QString& idxPath, const std::vector<int32_t>& grammarCodes, int classMin,
                             int classMax, const std::vector<int32_t>* book, std::vector<int32_t>* out) {
  auto p = gbk(idxPath);
  if (!p) return -1;
  int entries = CV(-1, vcGetFileLength, p->c_str());
  if (entries < 0) return -1;
  // The output buffer is sized from the index file's length: 1200 bytes gives 1200 / 12 + 1 = 101
  // slots.
  entries = entries / 12 + 1;
  std::vector<int32_t> list;
  if (book) {
    list.reserve(book->size() + 1);
    // The library takes a book as its count followed by its numbers: the book {4,7} is passed as
    // {2,4,7}.
    list.push_back(static_cast<int32_t>(book->size()));
    list.insert(list.end(), book->begin(), book->end());
  }
  out->assign(static_cast<size_t>(entries), 0);
  int n = CV(-1, vcChoseQts, p->c_str(), 0, -1, -1, static_cast<int>(grammarCodes.size()),
             grammarCodes.empty() ? nullptr : grammarCodes.data(), 0, classMin, classMax, book ? list.data() : nullptr,
             out->data());
  // Only the first n numbers chosen are kept, and a negative n leaves the result empty, while n
  // itself is still returned so callers can tell failure from an empty choice.
  out->resize(static_cast<size_t>(n > 0 ? n : 0));
  return n;
}

void CorvalisEngine::shuffle(std::vector<int32_t>& a) {
  CV(-1, vcRandomIntArray, a.data(), static_cast<int>(a.size()));
}

int CorvalisEngine::renderPage(int h, char* out, int capacity, const int32_t* list, const PageIcons& icons,
                               const int32_t* recorded) {
  // Each icon flag is passed as -1 when it is shown and 0 when it is hidden, and the call's result
  // goes straight back to the caller.
  return CV(-1, vcChoiceQtFile_MakeHtmlInMemEx, h, out, 0, 0, "1.gif", list, 0, icons.remove ? -1 : 0,
            icons.digest ? -1 : 0, icons.grammar ? -1 : 0, icons.modify ? -1 : 0, recorded, capacity);
}

int CorvalisEngine::renderRedoPage(int h, char* out, int capacity, const int32_t* list, bool removeIcons) {
  return CV(-1, vcChoiceQtFile_MakeHtmlInMem, h, out, 0, 0, "1.gif", list, 0, removeIcons ? -1 : 0, 0, 0, nullptr,
            capacity);
}

int CorvalisEngine::closeAndDeleteQts(int h, const std::vector<int32_t>& ascending) {
  // The numbers must be ascending; the handle is closed by this call as well, so it must not be
  // used or closed again afterwards.
  return CV(-1, vcChoiceQtFile_CloseAndDeleteQts, h, static_cast<int>(ascending.size()), ascending.data());
}

int CorvalisEngine::exportQuestions(int h, const ExportRequest& r, const std::vector<int32_t>& list) {
  auto p = gbk(r.outputPath);
  // An empty list or a path GBK cannot express fails before the library is called.
  if (!p || list.empty()) return -1;
  return CV(-1, vcChoiceQtFile_ExportToTxtFile, h, p->c_str(), r.answerBelow, r.withComment, r.keepSource, r.startNo,
            list.data(), static_cast<int>(list.size()), r.style.toLatin1().constData());
}

QString CorvalisEngine::comment(int h, int n) {
  // The buffer is zeroed, so the result is empty when the library writes nothing.
  char buf[1024] = {};
  CV(-1, vcChoiceQtFile_GetComment, h, n, buf, -1);
  return fromGbk(buf);
}

void CorvalisEngine::setComment(int h, int n, const QString& text) {
  // Text GBK cannot express is not written at all, and the caller is not told.
  if (auto t = gbk(text)) CV(-1, vcChoiceQtFile_SetComment, h, n, t->c_str());
}

std::optional<QString> CorvalisEngine::userComment(const QString& path, int n) {
  auto p = gbk(path);
  char buf[1024] = {};
  // A negative result or an unencodable path gives nullopt; an empty comment that was read is
  // still returned as a value.
  if (!p || CV(-1, vcGetUserComment, p->c_str(), n, buf) < 0) return std::nullopt;
  return fromGbk(buf);
}

bool CorvalisEngine::writeUserComment(const QString& path, int n, const QString& text) {
  auto p = gbk(path);
  auto t = gbk(text);
  // Only a result of exactly 1 counts as written.
  return p && t && CV(-1, vcWriteUserComment, p->c_str(), n, t->c_str()) == 1;
}

std::optional<WholeQuestion> CorvalisEngine::wholeQuestion(int h, int n) {
  int32_t answer = 0;
  char stem[1024] = {}, choices[1024] = {}, comment[1024] = {};
  // Only a result of exactly 1 counts as a question read; each text then comes from its own
  // 1024-byte buffer.
  if (CV(-1, vcChoiceQtFile_GetAWholeQt, h, n, &answer, stem, choices, comment) != 1) return std::nullopt;
  return WholeQuestion{answer, fromGbk(stem), fromGbk(choices), fromGbk(comment)};
}

int CorvalisEngine::setWholeQuestion(int h, int n, const WholeQuestion& q) {
  auto stem = gbk(q.stem), choices = gbk(q.choices), comment = gbk(q.comment);
  // Nothing is written unless all three texts can be written in GBK.
  if (!stem || !choices || !comment) return -1;
  return CV(-1, vcChoiceQtFile_SetAWholeQt, h, n, q.answer, stem->c_str(), choices->c_str(), comment->c_str());
}

QString CorvalisEngine::sentence(const QString& stemText, const QString& choiceText) {
  auto stem = gbk(stemText), choice = gbk(choiceText);
  if (!stem || !choice) return {};
  std::string out(2048, '\0');
  // The sentence is built in a 2048-byte buffer; a negative result or unencodable input gives an
  // empty string.
  if (CV(-1, vcGenChoiceQtSentence, stem->c_str(), choice->c_str(), out.data(), 0, static_cast<int>(out.size())) < 0)
    return {};
  return fromGbk(out.c_str());
}

}  // namespace pellacor::practice
