/*
 * Hands the package bytes to replace_file and turns the stage at which that failed into a message
 * that fits it.
 */
#include "updater/self_install.h"

#include <filesystem>
#include <string_view>

#include "framework/io/file_replace.h"

namespace fw {

fw::status replace_executable(const std::string& target, std::span<const std::uint8_t> package) {
  const std::filesystem::path target_path(target);
  // For a target named "tool" the temporary name starts with ".tool.update-".
  const replace_options options{0755, "." + target_path.filename().string() + ".update-"};
  const auto failure = replace_file(
      target_path, std::string_view(reinterpret_cast<const char*>(package.data()), package.size()),
      options);
  if (!failure) return {};
  switch (failure->at) {
    case replace_failure::stage::create: {
      // A bare file name has no parent path, so the message names the current folder instead of an
      // empty one.
      const auto folder =
          target_path.has_parent_path() ? target_path.parent_path() : std::filesystem::path(".");
      return fw::error{"could not create the new executable in " + folder.string() + ": " +
                       failure->text};
    }
    case replace_failure::stage::write:
      return fw::error{"could not write the new executable: " + failure->text};
    case replace_failure::stage::place:
      // Shares the return after the switch.
      break;
  }
  return fw::error{"could not replace " + target + ": " + failure->text};
}

}  // namespace fw
