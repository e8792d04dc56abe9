#include "package_info.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "identity.h"

namespace velunta::config {
namespace {

bool is_number(std::string_view part) {
  return !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) {
    return std::isdigit(c) != 0;
  }) && (part.size() == 1 || part.front() != '0');
}

bool is_identifier(std::string_view part) {
  if (part.empty()) return false;
  const bool numeric =
      std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  if (numeric) return is_number(part);
  return std::all_of(part.begin(), part.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

bool dot_separated(std::string_view text, bool (*valid)(std::string_view)) {
  while (true) {
    const std::size_t dot = text.find('.');
    if (!valid(text.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

}  // namespace

fw::result<fw::semantic_version> parse_semantic_version(std::string_view text) {
  const fw::error invalid{"invalid semantic version \"" + std::string(text) + "\""};
  std::string_view core = text.substr(0, text.find_first_of("-+"));
  std::string_view pre_release;
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    if (!dot_separated(text.substr(plus + 1), [](std::string_view part) {
          return !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '-';
          });
        })) {
      return invalid;
    }
    text = text.substr(0, plus);
  }
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    pre_release = text.substr(dash + 1);
    if (!dot_separated(pre_release, is_identifier)) return invalid;
  }

  std::uint64_t numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = core.find('.');
    const std::string_view part = core.substr(0, dot);
    if ((i < 2) == (dot == std::string_view::npos) || !is_number(part)) return invalid;
    const auto [end, failure] = std::from_chars(part.data(), part.data() + part.size(), numbers[i]);
    if (failure != std::errc() || end != part.data() + part.size()) return invalid;
    core = dot == std::string_view::npos ? std::string_view() : core.substr(dot + 1);
  }
  return fw::semantic_version{numbers[0], numbers[1], numbers[2], std::string(pre_release)};
}

fw::result<fw::package_info> package_information() {
  auto version = parse_semantic_version(product_version);
  if (!version) return version.failure();
  return fw::package_info{std::string(product_name), std::move(version.value()), "you",
                          "A desktop day planner", "app"};
}

}  // namespace velunta::config
