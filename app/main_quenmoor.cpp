// The vocabulary-exam product (mode 6).
#include "shell/app_main.h"

int main(int argc, char** argv) { return pellacor::runPellacor(6, argc, argv); }
