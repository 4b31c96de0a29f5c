// The rules reach the engines only through the gateway: a fake one answers for them, and
// without one every call reads as a missing function.
#include <gtest/gtest.h>

#include <cstring>

#include "linked_engines.h"
#include "program/learner_files.h"
#include "program/libraries.h"
#include "program/program_state.h"

namespace pellacor {
namespace {

// A library of 7 questions behind every path; records what was closed.
int openedMode = 0, closed = 0;
int fakeOpen(const char*, const char*, int scrambled) {
  openedMode = scrambled;
  return 3;
}
int fakeCount(int h) { return h == 3 ? 7 : -1; }
int fakeClose(int h) {
  closed += h == 3;
  return 1;
}

class FakeEngine : public LibraryGateway {
 public:
  void* resolve(Library lib, const char* name) override {
    asked += QString::fromLatin1(name) + QLatin1Char(lib == Library::Corvalis ? 'C' : 'M') + QLatin1Char(' ');
    if (lib != Library::Corvalis) return nullptr;
    if (std::strcmp(name, "vcChoiceQtFile_Open") == 0) return reinterpret_cast<void*>(&fakeOpen);
    if (std::strcmp(name, "vcChoiceQtFile_GetRecordNum") == 0) return reinterpret_cast<void*>(&fakeCount);
    if (std::strcmp(name, "vcChoiceQtFile_Close") == 0) return reinterpret_cast<void*>(&fakeClose);
    return nullptr;
  }
  QString asked;
};

class GatewayTest : public ::testing::Test {
 protected:
  void TearDown() override { testing::useLinkedEngines(); }
};

TEST_F(GatewayTest, RulesRunOnAFakeEngine) {
  FakeEngine fake;
  setLibraryGateway(&fake);
  closed = 0;
  EXPECT_EQ(libraryQuestionCount(QStringLiteral("/nowhere/lib.dat")), 7);
  EXPECT_NE(openedMode, 0);  // installed libraries are opened scrambled
  EXPECT_EQ(libraryQuestionCount(QStringLiteral("/nowhere/mine.imp")), 7);
  EXPECT_EQ(openedMode, 0);
  EXPECT_EQ(closed, 2);  // every library opened is closed again
  EXPECT_EQ(libraryCaption(QStringLiteral("/nowhere"),
                           {QStringLiteral("a.idx"), QStringLiteral("a.dat"), QStringLiteral("甲")}),
            QStringLiteral("甲(7题)"));
  EXPECT_TRUE(fake.asked.contains(QStringLiteral("vcChoiceQtFile_OpenC")));
}

TEST_F(GatewayTest, WithoutAGatewayEveryCallIsMissing) {
  setLibraryGateway(nullptr);
  EXPECT_EQ(resolveSymbol(Library::Corvalis, "vcChoiceQtFile_Open"), nullptr);
  EXPECT_EQ(libraryQuestionCount(QStringLiteral("/nowhere/lib.dat")), -1);
  EXPECT_EQ(libraryCaption(QStringLiteral("/nowhere"),
                           {QStringLiteral("a.idx"), QStringLiteral("a.dat"), QStringLiteral("甲")}),
            QStringLiteral("甲"));
}

}  // namespace
}  // namespace pellacor
