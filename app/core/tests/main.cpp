// The rules' tests: no display, the engines linked in.
#include <gtest/gtest.h>

#include "linked_engines.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  pellacor::testing::useLinkedEngines();
  return RUN_ALL_TESTS();
}
