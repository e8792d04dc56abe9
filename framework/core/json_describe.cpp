/*
 * Words a JSON value for error messages such as "invalid type: integer `5`, expected a string".
 * Scalars are shown with their value, while objects and arrays are named by kind only, which keeps
 * their contents out of the text.
 */
#include "framework/json_describe.h"

namespace fw {

std::string json_found_description(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case nlohmann::json::value_t::string:
      // dump adds the quotes and escapes itself, so no backticks are needed here.
      return "string " + value.dump();
    case nlohmann::json::value_t::object:
      return "map";
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      break;
  }
  return "unknown value";
}

}  // namespace fw
