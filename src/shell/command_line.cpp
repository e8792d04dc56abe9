/*
 * Looks through the arguments for a version or help option and builds the text to print.
 */
#include "shell/command_line.h"

#include "config/identity.h"

namespace velunta::shell {

std::optional<std::string> command_line_answer(std::span<const std::string_view> arguments) {
  const std::string name(config::product_name);
  const std::string version(config::product_version);
  // The first match decides, so "--help --version" prints the help. Matching is exact:
  // "--version=1" is passed over like any unknown argument.
  for (const auto argument : arguments) {
    if (argument == "--version") return name + " " + version + "\n";
    if (argument == "--help" || argument == "-h") {
      return "Usage: velunta [--version | --help]\n"
             "\n" +
             name + " " + version +
             ", a desktop day planner. Without options it opens the planner's window.\n"
             "\n"
             "  --version  print the version and exit\n"
             "  -h, --help print this help and exit\n";
    }
  }
  return std::nullopt;
}

}  // namespace velunta::shell
