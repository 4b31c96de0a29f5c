/*
 * Checks the question-library search and its helpers. Terms are packed into a buffer by the
 * term-list builders. vcChoiceQtFile_Search scans an opened library by handle, fills an array with
 * matching question positions followed by their count, and returns a value whose low 16 bits are
 * the match count and whose upper bits count the terms not found. SearchTest writes a library,
 * opens it to obtain the handle and closes it after each test. The flag bits select stem (1),
 * every choice (2), the correct choice (4) and the comment (8). Also covered are progress
 * callbacks, a randomized comparison with a plainly written rule, and vcFindVary's lookup in a
 * scrambled variant index.
 */
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

// Terms are written back to back from offset 0, each call returning the offset for the next, and
// an empty term closes the list. The 'x' fill shows the list does not rely on zeroed memory.
std::string termList(const std::vector<std::string>& terms) {
  std::string buf(4096, 'x');
  int at = 0;
  for (const auto& t : terms) at = vcAddVaryWordsEx(buf.data(), t.c_str(), at);
  vcAddSearchingWordsEx(buf.data(), "", at);
  return buf;
}

class SearchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Only a handle that open returned as positive is closed; h_ starts at -1.
    if (h_ > 0) vcChoiceQtFile_Close(h_);
  }
  void open(const std::vector<Question>& qs) {
    writeLibrary(dir_.file("lib.dat"), qs, true);
    h_ = vcChoiceQtFile_Open(dir_.file("lib.dat").c_str(), "rb", 1);
    ASSERT_GT(h_, 0);
  }
  // Found positions (from the array and its trailing count) and the packed result.
  std::vector<int> search(const std::vector<std::string>& terms, int flags, int* packed = nullptr,
                          const char* notFound = nullptr) {
    // Every slot starts at -7 so that slots the search leaves untouched stay visible. The 200
    // passed below is this vector's size.
    std::vector<int32_t> out(100 + 100, -7);
    int r = vcChoiceQtFile_Search(h_, termList(terms).data(), out.data(), flags, 200, nullptr, notFound);
    if (packed) *packed = r;
    // For example, packed 2 * 65536 + 30 means 30 positions were found and 2 terms were not found.
    int n = r & 0xffff;
    // The slot after the last position must hold the same count.
    EXPECT_EQ(out[static_cast<size_t>(n)], n);
    return std::vector<int>(out.begin(), out.begin() + n);
  }
  TempDir dir_;
  int h_ = -1;
};

TEST_F(SearchTest, WholeWordAtTheFirstOccurrence) {
  // "cat" misses "concatenate cats" because the match is not a whole word. It also misses
  // "catalogue of the cat": only the first occurrence is tested, and that one is inside a longer
  // word. "CAT!" matches because case is ignored and punctuation ends a word.
  open({{"The cat sat.", {"a", "b", "c", "d"}, 0, "", 1, 1001, 1},
        {"concatenate cats", {"a", "b", "c", "d"}, 0, "", 1, 1001, 1},
        {"catalogue of the cat", {"a", "b", "c", "d"}, 0, "", 1, 1001, 1},
        {"CAT!", {"a", "b", "c", "d"}, 0, "", 1, 1001, 1}});
  EXPECT_EQ(search({"cat"}, 1), (std::vector<int>{0, 3}));
  // Alternatives separated by '|' each count, so "cats" brings in question 1.
  EXPECT_EQ(search({"cat|cats"}, 1), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(search({"Cat"}, 1), (std::vector<int>{0, 3}));
}

TEST_F(SearchTest, FieldsByFlag) {
  open({{"stem one", {"Good", "bad", "ugly", "fine"}, 1, "Comment Word", 1, 1001, 1},
        {"stem two", {"x", "y", "good", "z"}, 2, "no", 1, 1001, 1}});
  // Flag 2 searches every choice: "Good" in question 0 and "good" in question 1.
  EXPECT_EQ(search({"good"}, 2), (std::vector<int>{0, 1}));
  EXPECT_EQ(search({"Good"}, 4), (std::vector<int>{1}));  // only the correct choice
  EXPECT_EQ(search({"good"}, 1), (std::vector<int>{}));
  EXPECT_EQ(search({"word"}, 8), (std::vector<int>{}));  // the comment is not lowercased
  // The comment holds "ent Wo", so the lower-case "w" in this term fails too.
  EXPECT_EQ(search({"ent wo"}, 8), (std::vector<int>{}));
  EXPECT_EQ(search({"nt"}, 8), (std::vector<int>{0}));              // anywhere in the comment
  EXPECT_EQ(search({"one", "stem"}, 1), (std::vector<int>{0, 1}));  // each position once
}

// With flag 4 the correct choice counts only when it is one of the choices in use.
TEST_F(SearchTest, CorrectChoiceOnlyWithinTheChoiceCount) {
  // The record is built directly so that choiceCount 3 can leave the correct choice, index 3,
  // outside the choices in use. It is written as a one-record .imp file and opened with 0 as the
  // last argument.
  ChoiceQtRecord r = makeRecord({"stem", {"x", "y", "z", "good"}, 3, "", 1, 1001, 1});
  r.choiceCount = 3;
  writeBytes(dir_.file("lib.imp"), std::string(reinterpret_cast<const char*>(&r), sizeof r));
  h_ = vcChoiceQtFile_Open(dir_.file("lib.imp").c_str(), "rb", 0);
  ASSERT_GT(h_, 0);
  EXPECT_EQ(search({"good"}, 4), (std::vector<int>{}));
  // Flag 2 also ignores the fourth choice once only three are in use.
  EXPECT_EQ(search({"good"}, 2), (std::vector<int>{}));
}

TEST_F(SearchTest, NotFoundTermsAndProgress) {
  open(sampleQuestions(30));
  std::string path = dir_.file("notfound.txt");
  int packed = 0;
  // "question" matches all 30 sample questions. "foo|foos" and "bar" match none.
  std::vector<int> found = search({"foo|foos", "question", "bar"}, 1, &packed, path.c_str());
  EXPECT_EQ(found.size(), 30u);
  EXPECT_EQ(packed, 2 * 65536 + 30);
  // A not-found term is written by its first alternative only, one per CRLF line.
  EXPECT_EQ(readBytes(path), "foo\r\nbar\r\n");
  // "foo" finds nothing, and without a not-found path its term is not counted either, so the whole
  // result is 0.
  search({"foo"}, 1, &packed);
  EXPECT_EQ(packed, 0);  // no path: the not-found count is 0

  std::vector<int32_t> out(200);
  // A handle value of 9 makes the search return -1.
  EXPECT_EQ(vcChoiceQtFile_Search(9, termList({"a"}).data(), out.data(), 1, 200, nullptr, nullptr), -1);
}

// The bar goes 0..100 and then counts terms, (term number / terms) x 100 after each term,
// never the same value twice in a row.
TEST_F(SearchTest, ProgressCountsTerms) {
  open(sampleQuestions(30));
  std::vector<int> calls;
  // The first lambda records the range call as -1000 - lo - hi, so -1100 stands for the range
  // 0..100. The second lambda records each position sent.
  vcProgress p{[](void* ctx, int lo, int hi) { static_cast<std::vector<int>*>(ctx)->push_back(-1000 - lo - hi); },
               [](void* ctx, int pos) { static_cast<std::vector<int>*>(ctx)->push_back(pos); }, &calls};
  std::vector<int32_t> out(200);
  struct Case {
    std::vector<std::string> terms;
    std::vector<int> expected;
  } cases[] = {
      {{"a"}, {-1100, 100}},
      {{"a", "question", "b"}, {-1100, 33, 66, 100}},
      {{"a", "b", "c", "d", "e", "f", "g"}, {-1100, 14, 28, 42, 57, 71, 85, 100}},
      {{}, {-1100}},
  };
  for (const Case& c : cases) {
    calls.clear();
    vcChoiceQtFile_Search(h_, termList(c.terms).data(), out.data(), 1 | 2 | 8, 200, &p, nullptr);
    EXPECT_EQ(calls, c.expected) << c.terms.size();
  }
  // 300 terms: the values that repeat are sent once.
  std::vector<std::string> many(300, "a");
  // Exactly 300 copies of "a" plus a NUL, and one more byte. The zero-filled buffer already
  // supplies the empty closing term without calling vcAddSearchingWordsEx.
  std::string list(300 * 2 + 1, '\0');
  int at = 0;
  for (const auto& t : many) at = vcAddVaryWordsEx(list.data(), t.c_str(), at);
  calls.clear();
  vcChoiceQtFile_Search(h_, list.data(), out.data(), 1, 200, &p, nullptr);
  // 300 terms map onto 101 distinct values, 0 to 100, each sent once, plus the range call: 102
  // calls.
  ASSERT_EQ(calls.size(), 102u);
  for (int v = 0; v <= 100; ++v) EXPECT_EQ(calls[static_cast<size_t>(v) + 1], v);

  // An empty library still reports every term.
  vcChoiceQtFile_Close(h_);
  writeBytes(dir_.file("empty.dat"), "");
  h_ = vcChoiceQtFile_Open(dir_.file("empty.dat").c_str(), "rb", 1);
  ASSERT_GT(h_, 0);
  calls.clear();
  // The empty library matches nothing, yet progress still moves per term: 50 after the first of
  // two, then 100.
  EXPECT_EQ(vcChoiceQtFile_Search(h_, termList({"a", "b"}).data(), out.data(), 1, 200, &p, nullptr), 0);
  EXPECT_EQ(calls, (std::vector<int>{-1100, 50, 100}));
}

// The one-pass automaton against the rule written plainly: first occurrence, whole word.
TEST_F(SearchTest, AgreesWithThePlainRule) {
  // A fixed seed keeps the random library and terms the same on every run.
  std::srand(7);
  auto word = [](int n) {
    std::string w;
    // Words draw from four letters and two spaces in six, so stems and choices contain many word
    // breaks.
    for (int i = 0; i < n; ++i) w += "abAB  "[std::rand() % 6];
    return w;
  };
  std::vector<Question> qs;
  for (int i = 0; i < 150; ++i)
    qs.push_back({word(30), {word(6), word(6), word(6), word(6)}, i % 4, word(20), 1, 1001, 1});
  open(qs);
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The first occurrence of alt in the lower-cased text matches only if neither neighbour is a
  // lower-case letter. Spaces and the ends of the text count as boundaries.
  auto wholeFirst = [&](const std::string& text, const std::string& alt) {
    std::string t = lower(text);
    size_t at = t.find(alt);
    if (at == std::string::npos) return false;
    size_t end = at + alt.size();
    return (end == t.size() || !std::islower(static_cast<unsigned char>(t[end]))) &&
           (at == 0 || !std::islower(static_cast<unsigned char>(t[at - 1])));
  };
  for (int round = 0; round < 20; ++round) {
    std::vector<std::string> terms;
    // Each term is two lower-cased alternatives joined by '|'. Since alternatives are lower case
    // and the comment test below is case-sensitive, capital letters in a comment never match.
    for (int k = 0; k < 6; ++k) terms.push_back(lower(word(1 + std::rand() % 3)) + "|" + lower(word(2)));
    for (int flags : {1, 2, 4, 8, 15}) {
      std::vector<int> expected;
      for (size_t n = 0; n < qs.size(); ++n) {
        bool any = false;
        for (const auto& term : terms) {
          // Splits the term at each '|', moving s past the bar. The loop stops as soon as one
          // alternative matches, and then every later term is skipped too.
          for (size_t s = 0, bar; s <= term.size() && !any; s = bar + 1) {
            bar = std::min(term.find('|', s), term.size());
            std::string alt = term.substr(s, bar - s);
            if (alt.empty()) continue;
            const Question& q = qs[n];
            any = ((flags & 1) && wholeFirst(q.stem, alt)) || ((flags & 8) && q.comment.find(alt) != std::string::npos);
            for (int c = 0; c < 4 && !any; ++c)
              any = (((flags & 2) || ((flags & 4) && c == q.answer)) && wholeFirst(q.choices[c], alt));
          }
        }
        if (any) expected.push_back(static_cast<int>(n));
      }
      EXPECT_EQ(search(terms, flags), expected) << round << " " << flags;
    }
  }
}

TEST(TermListTest, BuildersWriteBackToBack) {
  char buf[64];
  std::memset(buf, 'x', sizeof buf);
  // "take|took" is 9 bytes plus its NUL, so the next term starts at 10. "go" then ends at 13, and
  // the empty closing term at 14.
  int at = vcAddVaryWordsEx(buf, "take|took", 0);
  EXPECT_EQ(at, 10);
  at = vcAddVaryWordsEx(buf, "go", at);
  EXPECT_EQ(at, 13);
  EXPECT_EQ(vcAddSearchingWordsEx(buf, "", at), 14);
  EXPECT_EQ(std::string(buf, 14), std::string("take|took\0go\0\0", 14));
  // -1 appends at the empty term that ends the list.
  EXPECT_EQ(vcAddSearchingWordsEx(buf, "run", -1), 17);
  EXPECT_EQ(std::string(buf, 17), std::string("take|took\0go\0run\0", 17));
  // A null term is written as an empty one, closing the list again.
  EXPECT_EQ(vcAddSearchingWordsEx(buf, nullptr, 17), 18);
  EXPECT_EQ(buf[17], '\0');
}

// Variant index records: 32-byte key, 128-byte forms, every byte scrambled by its file offset.
std::string varyIndex(const std::vector<std::pair<std::string, std::string>>& sorted) {
  std::string bytes;
  for (const auto& [key, forms] : sorted) {
    char e[160] = {};
    std::memcpy(e, key.data(), key.size());
    std::memcpy(e + 32, forms.data(), forms.size());
    scrambleAt(e, sizeof e, bytes.size());
    bytes.append(e, sizeof e);
  }
  return bytes;
}

TEST(FindVaryTest, BinarySearchAndPhrases) {
  TempDir dir;
  const std::string longForms = "begins|began|begun|beginning|beginner|beginners|beginnings";
  // The high-byte key comes last, after the all-'z' key.
  writeBytes(dir.file("word_varys.idx"), varyIndex({{"apple", "apples"},
                                                    {"begin", longForms},
                                                    {"cat", "cats"},
                                                    {"take", "takes|took|taken"},
                                                    {std::string(31, 'z'), "zs"},
                                                    {"\xb0\xa1", "\xb0\xa1s"}}));
  const std::string idx = dir.file("word_varys.idx");
  char out[200];
  struct Case {
    std::string text, expected;
  } cases[] = {{"cat", "cats"},
               {"apple", "apples"},
               {"begin", longForms},
               {"take up", "takes up|took up|taken up"},
               {std::string(40, 'z'), "zs"},
               {"\xb0\xa1", "\xb0\xa1s"}};
  for (const Case& c : cases) {
    // A found entry returns the length of the forms written to out.
    EXPECT_EQ(vcFindVary(idx.c_str(), c.text.c_str(), out, sizeof out), static_cast<int>(c.expected.size())) << c.text;
    EXPECT_EQ(std::string(out), c.expected);
  }
  std::strcpy(out, "keep");
  EXPECT_EQ(vcFindVary(idx.c_str(), "dog", out, sizeof out), -1);
  EXPECT_EQ(vcFindVary(dir.file("none.idx").c_str(), "cat", out, sizeof out), -1);
  // Neither an unknown word nor a missing index touches out.
  EXPECT_STREQ(out, "keep");
  // A capacity equal to the forms' length leaves no room for the terminator. This gives -1 and an
  // empty out.
  EXPECT_EQ(vcFindVary(idx.c_str(), "begin", out, static_cast<int>(longForms.size())), -1);
  EXPECT_EQ(out[0], '\0');
}

}  // namespace
