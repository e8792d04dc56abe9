#pragma once
// How a JSON value is named in reading errors, e.g. "invalid type: integer `5`, expected a string".
// One wording for the whole program: the argument readers and the record reader share it.

#include <nlohmann/json.hpp>
#include <string>

namespace fw {

// "null", "boolean `true`", "integer `5`", "floating point `12.5`", "string \"abc\"", "map", "sequence".
std::string json_found_description(const nlohmann::json& value);

}  // namespace fw
