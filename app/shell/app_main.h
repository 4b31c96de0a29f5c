#pragma once

namespace pellacor {

// The program's entry point for a product mode (5 or 6).
int runPellacor(int mode, int argc, char** argv);

}  // namespace pellacor
