/*
 * Decides whether an operation may run in a window, refusing by default: a non-local origin, an
 * operation absent from the table, or no grant whose pattern matches the label gives false.
 */
#include "framework/permissions.h"

namespace fw {

window_pattern window_pattern::compile(std::string_view pattern) {
  window_pattern compiled;
  compiled.text_ = std::string(pattern);
  return compiled;
}

// Iterative glob match with backtracking to the last '*'.
bool window_pattern::matches(std::string_view label) const {
  // `star` and `resume` remember the last '*' and where its match ends. For "a*c" on "abcc", the
  // '*' first takes nothing, then "b"; the pattern runs out after the first "c", so it grows to
  // "bc" and the last "c" completes the match.
  std::size_t p = 0, s = 0, star = std::string::npos, resume = 0;
  while (s < label.size()) {
    if (p < text_.size() && text_[p] == '*') {
      star = p++;
      resume = s;
    } else if (p < text_.size() && text_[p] == label[s]) {
      ++p;
      ++s;
    } else if (star != std::string::npos) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (p < text_.size() && text_[p] == '*') ++p;
  return p == text_.size();
}

bool permission_allows(const permission_table& table, std::string_view operation,
                       std::string_view label, bool local_origin) {
  if (!local_origin) return false;
  const auto found = table.operations.find(operation);
  if (found == table.operations.end()) return false;
  for (const auto& grant : found->second) {
    if (grant.window.matches(label)) return true;
  }
  return false;
}

}  // namespace fw
