#pragma once
// Reads a built web interface (its dist/ folder) and renders the C++ source that compiles it into
// the program: the Brotli-compressed file table, the script digests the content security policy
// allows, and the inline-script digests of each page.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace velunta::tools {

struct dist_file {
  std::string path;  // "/index.html", "/assets/index-<hash>.js"
  std::vector<std::uint8_t> bytes;
};

struct scanned_dist {
  std::vector<dist_file> files;  // sorted by path, byte order
  // "'sha256-<Base64>'" of each script module: the one index.html loads first, the lazily
  // loaded one second.
  std::vector<std::string> global_script_hashes;
  // Every HTML file -> the digests of its inline scripts (always empty: inline scripts are
  // refused).
  std::map<std::string, std::vector<std::string>> page_script_hashes;
};

// "'sha256-" + standard padded Base64 of the SHA-256 digest + "'".
std::string script_digest(const std::vector<std::uint8_t>& bytes);

// Fails when the folder cannot be read, has no index.html, does not hold exactly two script
// modules of which index.html loads exactly one, or any HTML file carries an inline script.
fw::result<scanned_dist> scan_dist(const std::filesystem::path& dist);

// The generated source: defines `fw::embedded_assets velunta_embedded_assets()`.
fw::result<std::string> render_source(const scanned_dist& dist);

}  // namespace velunta::tools
