#pragma once
// Writing a private file whole or not at all, and sweeping away what an interrupted write of an
// earlier process left beside it.

#include <filesystem>
#include <string_view>

#include "framework/result.h"

namespace velunta::session {

// Replaces `path` with `bytes` (mode 0600): the content is written and flushed in an unnamed
// file of the same folder, which gets a name only for the instant before it is renamed over
// `path`. Where the folder's file system has no unnamed files, a named temporary is used and
// removed on every failure. The error is the operating system's text.
fw::status replace_file(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporaries of `path` ("<name>.XXXXXX") that a process ended mid-write left.
void remove_stale_temporaries(const std::filesystem::path& path);

}  // namespace velunta::session
