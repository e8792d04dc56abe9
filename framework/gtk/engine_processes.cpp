/*
 * Scans /proc for a living child of this process whose name marks it as a web engine helper.
 * Nothing is kept between calls, so the GTK backend can poll it while it waits to end its loop.
 */
#include "engine_processes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fw {
namespace {

// /proc/<pid>/stat reads "pid (name) state ppid ...", where the name may hold blanks and
// parentheses itself; the kernel cuts it to 15 characters.
bool is_running_engine_child(const std::filesystem::path& stat_file, pid_t parent) {
  std::ifstream in(stat_file);
  std::string line;
  if (!std::getline(in, line)) return false;
  // The outermost parentheses bound the name: "42 (a) b) S 7" gives the name "a) b", state S and
  // parent 7.
  const auto name_start = line.find('(');
  const auto name_end = line.rfind(')');
  if (name_start == std::string::npos || name_end == std::string::npos || name_end < name_start) {
    return false;
  }
  const auto name = line.substr(name_start + 1, name_end - name_start - 1);
  std::istringstream rest(line.substr(name_end + 1));
  char state = 0;
  pid_t ppid = 0;
  if (!(rest >> state >> ppid)) return false;
  // The prefix survives the cut to 15 characters: "WebKitNetworkProcess" reads "WebKitNetworkPr".
  return ppid == parent && name.starts_with("WebKit") && state != 'Z' && state != 'X';
}

}  // namespace

bool engine_process_running() {
  const pid_t self = getpid();
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
    const auto name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (is_running_engine_child(entry.path() / "stat", self)) return true;
  }
  return false;
}

}  // namespace fw
