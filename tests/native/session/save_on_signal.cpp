// Saves a sign-in record to the file named by its first argument, under the key of the
// application named by its second, the moment a byte arrives on standard input: a planner's
// first save. It talks to the Secret Service once beforehand and then says "." on standard
// output, so that its save's first question to the Secret Service is the key's lookup.

#include <unistd.h>

#include <cstdio>

#include "session/auth_file.h"
#include "session/data_protection.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const velunta::session::auth_file_location file{argv[1], argv[2]};
  // Opening something sealed asks the Secret Service for the key without creating it.
  (void)velunta::session::unprotect_for_user(file.application,
                                             std::string("VLTSEAL1") + std::string(64, '\0'));
  char go = 0;
  if (::write(STDOUT_FILENO, ".", 1) != 1 || ::read(STDIN_FILENO, &go, 1) != 1) return 3;
  const velunta::session::AuthData record{"tok", "ref", {"u-1", "Ana", "ana@example.com"}};
  if (auto saved = velunta::session::save_auth_data(file, record); !saved) {
    std::fprintf(stderr, "%s\n", saved.failure().text.c_str());
    return 1;
  }
  return 0;
}
