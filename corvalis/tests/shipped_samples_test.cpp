// The sample question files shipped beside the program must import as they are, in the layout
// each one names, since learners try them first.
#include <string>
#include <vector>

#include "corvalis2013.h"
#include "fixtures.h"
#include "gbk.h"

using namespace corvalis;
using namespace corvalis::testing;

namespace {

// The samples are found three directories above the test data directory.
const std::string kSamples = std::string(CORVALIS_TEST_DATA) + "/../../../data/common/sources/texts/";

// The sources are UTF-8; the build installs them as GBK, which is what the import reads.
std::string installed(const TempDir& dir, const std::string& name) {
  std::string utf8 = readBytes(kSamples + name);
  auto gbk = pellacor::utf8ToGbk(utf8);
  // A failed conversion still writes an empty file, so the checks after it fail on their own
  // terms.
  EXPECT_TRUE(gbk.has_value()) << name << " is not expressible in GBK";
  writeBytes(dir.file(name), gbk.value_or(""));
  return dir.file(name);
}

std::vector<ChoiceQtRecord> records(const std::string& book) {
  std::string bytes = readBytes(book);
  // Only whole records are copied. A trailing partial record is ignored, and an empty book skips
  // the memcpy.
  std::vector<ChoiceQtRecord> rs(bytes.size() / kRecordSize);
  if (!rs.empty()) std::memcpy(rs.data(), bytes.data(), rs.size() * kRecordSize);
  return rs;
}

TEST(ShippedSamples, AnswersTogetherSampleImportsEveryQuestion) {
  TempDir dir;
  std::string txt = installed(dir, "importsample.txt");
  char msg[2000] = "";
  EXPECT_EQ(vcChoiceQtFile_IsValidQtTxtFile(txt.c_str(), msg, sizeof msg, 0), 8) << msg;
  // All eight questions are imported into a new book.
  EXPECT_EQ(vcChoiceQtFile_AddQtTextFile(dir.file("book.imp").c_str(), txt.c_str(), 0, "", nullptr), 8);
  auto rs = records(dir.file("book.imp"));
  ASSERT_EQ(rs.size(), 8u);
  const std::vector<int> answers = {0, 1, 0, 2, 0, 2, 0, 1};
  for (size_t n = 0; n < rs.size(); ++n) {
    EXPECT_EQ(rs[n].answer, answers[n]) << "question " << n + 1;
    // Question 7 has five choices and every other question has four. Each must keep its
    // explanation.
    EXPECT_EQ(rs[n].choiceCount, n == 6 ? 5 : 4) << "question " << n + 1;
    EXPECT_NE(rs[n].comment[0], '\0') << "question " << n + 1 << " lost its explanation";
  }
  // The eighth question's second choice, "clearly", also appears in its comment.
  EXPECT_STREQ(rs[7].choices[1], "clearly");
  EXPECT_NE(std::string(rs[7].comment).find("clearly"), std::string::npos);
}

TEST(ShippedSamples, AnswersApartSampleConvertsAndImports) {
  TempDir dir;
  std::string txt = installed(dir, "importsample_apart.txt");
  char msg[2000] = "";
  // The layout argument differs from the previous test. msg is printed when the check fails.
  EXPECT_EQ(vcChoiceQtFile_IsValidQtTxtFile(txt.c_str(), msg, sizeof msg, 1), 0) << msg;
  std::string converted = dir.file("converted.txt");
  // The file is converted first, and only the converted file is imported. It yields five
  // questions.
  EXPECT_EQ(vcChoiceQtFile_ConvertQtAnswerFile(txt.c_str(), converted.c_str(), msg, sizeof msg), 5) << msg;
  EXPECT_EQ(vcChoiceQtFile_AddQtTextFile(dir.file("book.imp").c_str(), converted.c_str(), 0, "", nullptr), 5);
  auto rs = records(dir.file("book.imp"));
  ASSERT_EQ(rs.size(), 5u);
  const std::vector<int> answers = {1, 0, 1, 3, 0};
  for (size_t n = 0; n < rs.size(); ++n) {
    EXPECT_EQ(rs[n].answer, answers[n]) << "question " << n + 1;
    EXPECT_EQ(rs[n].choiceCount, 4) << "question " << n + 1;
  }
}

}  // namespace
