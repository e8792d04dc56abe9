/*
 * Checks that each configured bridge name has the required spelling and stops at the first that
 * does not, returning an error with the field and its value. The checks share one shape: a test
 * for the first character and another for the rest, over ASCII ranges that do not depend on the
 * locale.
 */
#include "page_bridge.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace fw {
namespace {

bool lower_letter(char c) { return c >= 'a' && c <= 'z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return lower_letter(c) || (c >= 'A' && c <= 'Z'); }

template <class First, class Rest>
bool spelled(std::string_view name, First first, Rest rest) {
  // The empty test comes first because front() and begin() + 1 need at least one character. As a
  // scheme, "app+v2" passes, while "2app" fails on its first character.
  return !name.empty() && first(name.front()) && std::all_of(name.begin() + 1, name.end(), rest);
}

bool uri_scheme(std::string_view name) {
  return spelled(name, lower_letter, [](char c) {
    return lower_letter(c) || digit(c) || c == '+' || c == '-' || c == '.';
  });
}

bool script_name(std::string_view name) {
  // `start` also serves the later characters, where digits are added: "_api2" passes, and
  // "page.api" fails at the dot.
  const auto start = [](char c) { return letter(c) || c == '_' || c == '$'; };
  return spelled(name, start, [&](char c) { return start(c) || digit(c); });
}

bool attribute_name(std::string_view name) {
  return spelled(name, lower_letter,
                 [](char c) { return lower_letter(c) || digit(c) || c == '-'; });
}

error misnamed(std::string_view field, const std::string& value, std::string_view kind) {
  return error{"the page bridge's " + std::string(field) + " \"" + value + "\" is not " +
               std::string(kind)};
}

}  // namespace

status check_page_bridge(const page_bridge& bridge) {
  if (!uri_scheme(bridge.asset_scheme)) {
    return misnamed("asset scheme", bridge.asset_scheme, "a lower-case URI scheme");
  }
  const std::pair<std::string_view, const std::string*> scripts[] = {
      {"message handler", &bridge.message_handler},
      {"page API", &bridge.page_api},
      {"page receiver", &bridge.page_receiver},
  };
  for (const auto& [field, value] : scripts) {
    if (!script_name(*value)) return misnamed(field, *value, "a script identifier");
  }
  if (!attribute_name(bridge.drag_region_attribute)) {
    return misnamed("drag region attribute", bridge.drag_region_attribute,
                    "a lower-case attribute name");
  }
  return {};
}

}  // namespace fw
