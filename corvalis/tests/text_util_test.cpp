// The text helpers every reader and writer of question text goes through.
#include <gtest/gtest.h>

#include <string>

#include "qtlib/text_util.h"

using namespace corvalis;

namespace {

std::string fullWidthReplaced(std::string s) {
  s.resize(replaceFullWidth(s.data(), s.size(), s.data()));
  return s;
}

std::string lowered(const std::string& s) {
  std::string out(s.size(), '?');
  asciiLower(s.data(), s.size(), out.data());
  return out;
}

TEST(TextUtil, FullWidthPunctuationBecomesAscii) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\xa3\xac"
       "b\xa3\xbf",
       "a,b?"},
      {"\xa1\xa1\xaa\xa4\xa1\xa3\xa3\xae\xa1\xaf\xa3\xa1\xa3\xa3\xa3\xa9\xa3\xba\xa3\xbb", "  ..'!#):;"},
      {"go\xa3\xdf"
       "to",
       "go__to"},                         // the one code that stays two bytes long
      {"\xb0\xa1\xa3\xac", "\xb0\xa1,"},  // another character passes whole
      {"\xb0\xa3\xac", "\xb0\xa3\xac"},   // ... even when its second byte could start a code
      {"x\xa3", "x\xa3"},                 // a lead byte at the end stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fullWidthReplaced(c.in), c.out) << c.in;
  EXPECT_EQ(fullWidthAscii(0xa3, 0xac), std::string(","));
  EXPECT_EQ(fullWidthAscii(0xa3, 0xad), nullptr);
}

TEST(TextUtil, LowercasingLeavesTwoByteCharactersAlone) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"He WENT", "he went"},
      {"\x81"
       "A"
       "B",
       "\x81"
       "Ab"},                // "A" is the second byte of a character
      {"AB\xfe", "ab\xfe"},  // a lead byte at the end
      {"[@Z]", "[@z]"},
  };
  for (const auto& c : cases) EXPECT_EQ(lowered(c.in), c.out) << c.in;
  std::string inPlace =
      "Mixed \xb0"
      "A Case";
  asciiLower(inPlace.data(), inPlace.size(), inPlace.data());
  EXPECT_EQ(inPlace,
            "mixed \xb0"
            "A case");
}

TEST(TextUtil, BlankRunsAreFoundOutsideTwoByteCharacters) {
  auto marked = [](const std::string& s) {
    return replaceBlankRuns(s, [](std::string& out, size_t from, size_t to) {
      out += "[" + std::to_string(from) + "-" + std::to_string(to) + "]";
    });
  };
  const struct {
    std::string in, out;
  } cases[] = {
      {"He ____ there.", "He [3-7] there."},
      {"a_b", "a_b"},  // one "_" is no blank
      {"__x___", "[0-2]x[3-6]"},
      {"\x81__", "\x81__"},  // the first "_" belongs to the character, the second is alone
      {"\x81_____", "\x81_[2-6]"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(marked(c.in), c.out) << c.in;
}

TEST(TextUtil, LeadingNumber) {
  const struct {
    std::string in;
    unsigned long long value;
    size_t digits;
  } cases[] = {
      {"12. A", 12, 2},
      {"007", 7, 3},
      {"", 0, 0},
      {"x1", 0, 0},
      {"-5", 0, 0},
      {" 5", 0, 0},
      {"99999999999999999999999999", 1ULL << 60, 26},
  };
  for (const auto& c : cases) {
    size_t digits = 99;
    EXPECT_EQ(leadingNumber(c.in, &digits), c.value) << c.in;
    EXPECT_EQ(digits, c.digits) << c.in;
  }
}

}  // namespace
