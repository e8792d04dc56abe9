// Feeds arbitrary bytes to the signature check: a signature file, then a NUL, then the file it
// signs. Whatever the bytes, only the one file signed with the key below, under its own trusted
// comment, may pass; the seeds hold that file and its signatures, which mutations start from.
// The key was made for this target alone; its secret half was thrown away.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "updater/minisign.h"

namespace {

constexpr std::string_view key_file =
    "untrusted comment: minisign public key 8005A347CC87D340\n"
    "RWRA04fMR6MFgF5VYVA88gTz07ENTPPLDKqkpRAS5XzRKkHPxOhGrAZr\n";
constexpr std::string_view signed_file = "velunta 0.2.0 package\n";
constexpr std::string_view signed_comment = "timestamp:1714566600 file:velunta-0.2.0.tar.gz";

const fw::minisign::public_key& key() {
  static const fw::minisign::public_key parsed = [] {
    auto read = fw::minisign::parse_public_key_file(key_file);
    if (!read) std::abort();
    return read.value();
  }();
  return parsed;
}

void check(const fw::minisign::signature& signature, std::string_view file) {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  if (fw::minisign::verify(key(), signature, bytes) &&
      (file != signed_file || signature.trusted_comment != signed_comment)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\0');
  const auto text = input.substr(0, split);
  const auto file = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  (void)fw::minisign::parse_public_key_file(text);
  (void)fw::minisign::parse_public_key_base64(text);
  if (const auto signature = fw::minisign::parse_signature_file(text))
    check(signature.value(), file);
  if (const auto signature = fw::minisign::parse_signature_base64(text))
    check(signature.value(), file);
  return 0;
}
