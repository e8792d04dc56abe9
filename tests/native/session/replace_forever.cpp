// Replaces the file named by its argument again and again until it is killed, saying on standard
// output once the first replacement is done: the victim of the kill-loop test.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "framework/io/file_replace.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // Large enough that a kill often lands while the content is being written.
  const std::string content(256 * 1024, 's');
  bool told = false;
  for (;;) {
    if (const auto failure = fw::replace_file(argv[1], content)) {
      std::fprintf(stderr, "%s\n", failure->text.c_str());
      return 1;
    }
    if (!told) told = ::write(STDOUT_FILENO, ".", 1) == 1;
  }
}
