// The model's tests call the libraries through the program's binding, from the build's product folder.
#include <gtest/gtest.h>

#include "shell/library_binding.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  pellacor::setLibraryDir(QStringLiteral(CATALOGUE_TEST_LIBDIR));
  return RUN_ALL_TESTS();
}
