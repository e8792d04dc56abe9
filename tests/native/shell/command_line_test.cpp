#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using velunta::shell::command_line_answer;

std::optional<std::string> answer(std::vector<std::string_view> arguments) {
  return command_line_answer(arguments);
}

TEST(CommandLine, VersionAndHelpAnswerWithoutAPlanner) {
  EXPECT_EQ(answer({"--version"}), "Velunta " VELUNTA_PROJECT_VERSION "\n");
  for (const auto* help : {"--help", "-h"}) {
    const auto text = answer({help});
    ASSERT_TRUE(text) << help;
    EXPECT_TRUE(text->starts_with("Usage: velunta [--version | --help]\n")) << *text;
    EXPECT_NE(text->find("--version  print the version and exit"), std::string::npos) << *text;
  }
  // The first question asked is the one answered.
  EXPECT_EQ(answer({"--version", "--help"}), answer({"--version"}));
  EXPECT_EQ(answer({"--help", "--version"}), answer({"--help"}));
}

TEST(CommandLine, AnythingElseStartsThePlanner) {
  const std::vector<std::vector<std::string_view>> cases = {
      {}, {"velunta"}, {"--versions"}, {"version"}, {"-help"}, {"--"}, {""}};
  for (const auto& arguments : cases) {
    EXPECT_FALSE(answer(arguments)) << (arguments.empty() ? "(none)" : arguments.front());
  }
}

}  // namespace
