/*
 * Hands the arguments to entry_point and returns its exit code.
 */
#include "shell/start_up.h"

int main(int argc, char** argv) { return velunta::shell::entry_point(argc, argv); }
