#pragma once
// The two questions the program answers on its command line without starting a planner:
// --version and --help (or -h). Every other argument is left alone, as before.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velunta::shell {

// The text to print on standard output before ending with success, or nothing when a planner
// should start.
std::optional<std::string> command_line_answer(std::span<const std::string_view> arguments);

}  // namespace velunta::shell
