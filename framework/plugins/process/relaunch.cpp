#include "process/relaunch.h"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;

namespace fw {

fw::result<std::string> current_executable_path() {
  std::error_code failed;
  auto path = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return fw::error{"could not find the running executable: " + failed.message()};
  return path.string();
}

fw::status spawn_program(const std::string& executable) {
  std::vector<char> argument(executable.begin(), executable.end());
  argument.push_back('\0');
  char* argv[] = {argument.data(), nullptr};
  pid_t child = 0;
  const int rc = posix_spawn(&child, executable.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) return fw::error{"could not start " + executable + ": " + std::strerror(rc)};
  return {};
}

void end_this_process() {
  std::fflush(nullptr);
  // Running exit handlers while the UI and worker threads are still busy is not safe; the
  // system keeps nothing that is saved only on exit.
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace fw
