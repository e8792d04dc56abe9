#pragma once
// The per-window table of framework operations a page may call. Operations are named
// "<module>.<operation>" ("event.emit", "updater.check"); the system's own commands are never
// looked up here.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// A window label pattern compiled once: '*' matches any run of characters, everything else
// itself.
class window_pattern {
 public:
  static window_pattern compile(std::string_view pattern);
  bool matches(std::string_view label) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct permission_grant {
  window_pattern window;
  bool local_only = true;  // only pages served from the shell's own asset origin
};

struct permission_table {
  std::map<std::string, std::vector<permission_grant>, std::less<>> operations;
};

// True when `operation` may run for a page in the window `label`; `local_origin` tells whether
// the calling page was served from the asset origin (remote pages are granted nothing).
bool permission_allows(const permission_table& table, std::string_view operation,
                       std::string_view label, bool local_origin);

}  // namespace fw
