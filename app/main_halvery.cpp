// The grammar product (mode 5).
#include "shell/app_main.h"

int main(int argc, char** argv) { return pellacor::runPellacor(5, argc, argv); }
