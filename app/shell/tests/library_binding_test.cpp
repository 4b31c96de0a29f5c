#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "program/program_state.h"
#include "shell/library_binding.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

// A binding belongs to its folder: a folder without the library does not spoil the next one, and
// the other way round (tests start one installation after another in one process).
TEST(LibraryBinding, EachFolderBindsItsOwnLibraries) {
  const QString savedInstall = programState().InstallDir;
  setLibraryDir(QString());
  QTemporaryDir empty;
  test::TempInstall install(5);
  for (int round = 0; round < 2; ++round) {
    programState().InstallDir = empty.path();
    QString error;
    EXPECT_FALSE(loadLibrary(Library::Marlowic, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(resolveSymbol(Library::Marlowic, "vcInitGrammarIdx"), nullptr);
    programState().InstallDir = install.dir();
    EXPECT_TRUE(loadLibrary(Library::Marlowic));
    EXPECT_NE(resolveSymbol(Library::Marlowic, "vcInitGrammarIdx"), nullptr);
  }
  programState().InstallDir = savedInstall;
}

}  // namespace
}  // namespace pellacor
