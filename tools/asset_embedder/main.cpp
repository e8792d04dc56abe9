// velunta_asset_embedder <dist folder> <output .cpp>
// Fails (exit status 1, reason on standard error) when the build cannot be embedded as it is.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "embedder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velunta_asset_embedder <dist folder> <output .cpp>\n";
    return 2;
  }
  auto scanned = velunta::tools::scan_dist(argv[1]);
  if (!scanned) {
    std::cerr << "velunta_asset_embedder: " << scanned.failure().text << "\n";
    return 1;
  }
  auto source = velunta::tools::render_source(scanned.value());
  if (!source) {
    std::cerr << "velunta_asset_embedder: " << source.failure().text << "\n";
    return 1;
  }
  // Written beside the target and renamed over it, so a failed run never leaves half a source.
  const std::filesystem::path output = argv[2];
  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << source.value();
    if (!out.flush()) {
      std::cerr << "velunta_asset_embedder: cannot write " << partial << "\n";
      return 1;
    }
  }
  std::error_code failure;
  std::filesystem::rename(partial, output, failure);
  if (failure) {
    std::cerr << "velunta_asset_embedder: cannot write " << output << ": " << failure.message()
              << "\n";
    return 1;
  }
  return 0;
}
