#pragma once
// Replacing a file whole or not at all: the new content is written and flushed in an unnamed file
// of the same folder, which gets a name only for the instant before it is renamed over the old
// one, so the file is always either the old or the new one, never a partial file. Where the
// folder's file system has no unnamed files, a named temporary is used and removed on every
// failure. The folder is flushed too, so that the rename itself is durable.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

struct replace_options {
  mode_t mode = 0600;  // the new file's mode, exactly (the umask does not narrow it)
  // The temporaries' names in the file's folder: this, then six letters and digits (as
  // mkstemp's "XXXXXX"); empty: "<file name>.".
  std::string temporary_prefix;
};

struct replace_failure {
  enum class stage {
    create,  // no file could be made in the folder
    write,   // the content could not be written or flushed
    place,   // the written file could not take the old one's place
  };
  stage at;
  std::string text;  // the operating system's text
};

[[nodiscard]] std::optional<replace_failure> replace_file(const std::filesystem::path& path,
                                                          std::string_view bytes,
                                                          const replace_options& options = {});

// Removes the temporaries of `path`, named the default way, that a process ended mid-write left.
void remove_stale_temporaries(const std::filesystem::path& path);

}  // namespace fw
