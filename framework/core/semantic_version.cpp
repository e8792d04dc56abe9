/*
 * Parses versions of the form major.minor.patch with optional pre-release and build parts, and
 * orders the results. Parsing peels the text from the right: build, then pre-release, then the
 * three numbers. The build part is checked but not stored, so it plays no part in comparison.
 * Comparison relies on what parsing ensures, such as numeric identifiers without leading zeros.
 */
#include "framework/semantic_version.h"

#include <charconv>
#include <string>
#include <vector>

namespace fw {
namespace {

// Keeps empty pieces: "1..2" gives "1", "" and "2", and an empty text gives one empty piece. The
// parser rejects these, so doubled or trailing dots make a version invalid.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool identifier_chars(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A numeric part: digits, no leading zero unless it is "0", fits in 64 bits.
bool parse_number(std::string_view text, std::uint64_t& out) {
  if (!all_digits(text) || (text.size() > 1 && text[0] == '0')) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // A number too large for 64 bits sets ec, so it is refused rather than wrapped.
  return ec == std::errc() && end == text.data() + text.size();
}

int compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_numeric = all_digits(a), b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    // Without leading zeros the longer number is the larger, so "9" comes before "10", and
    // identifiers too long for 64 bits still compare by value.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
  }
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;  // numeric identifiers sort first
  return a.compare(b);
}

}  // namespace

fw::result<semantic_version> parse_semantic_version(std::string_view text) {
  const fw::error invalid{"invalid semantic version \"" + std::string(text) + "\""};
  std::string_view rest = text;
  // The build part must go first, since it may itself contain '-': "1.0.0+a-b" has no pre-release.
  // The first '-' left after that starts the pre-release, which may hold more of them, as in
  // "1.0.0-x-y".
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    for (const auto part : split(rest.substr(plus + 1), '.')) {
      if (!identifier_chars(part)) return invalid;
    }
    rest = rest.substr(0, plus);
  }
  semantic_version version;
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    const auto pre = rest.substr(dash + 1);
    for (const auto part : split(pre, '.')) {
      if (!identifier_chars(part) || (all_digits(part) && part.size() > 1 && part[0] == '0')) {
        return invalid;
      }
    }
    version.pre_release = std::string(pre);
    rest = rest.substr(0, dash);
  }
  const auto core = split(rest, '.');
  if (core.size() != 3 || !parse_number(core[0], version.major) ||
      !parse_number(core[1], version.minor) || !parse_number(core[2], version.patch)) {
    return invalid;
  }
  return version;
}

int compare_semantic_versions(const semantic_version& a, const semantic_version& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // A pre-release sorts before the release itself.
  if (a.pre_release.empty() || b.pre_release.empty()) {
    if (a.pre_release.empty() == b.pre_release.empty()) return 0;
    return a.pre_release.empty() ? 1 : -1;
  }
  const auto left = split(a.pre_release, '.'), right = split(b.pre_release, '.');
  for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
    if (const int order = compare_identifiers(left[i], right[i]); order != 0) {
      return order < 0 ? -1 : 1;
    }
  }
  // The shared identifiers are all equal, so the shorter list sorts first: "alpha" comes before
  // "alpha.1".
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

}  // namespace fw
