#pragma once
// Verification of minisign signatures (Ed25519 over the file or over its BLAKE2b-512 digest,
// plus the global signature that binds the trusted comment).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace fw::minisign {

struct public_key {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct signature {
  bool prehashed = false;  // "ED": signs BLAKE2b-512 of the file; "Ed": signs the file itself
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> file_signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// The text of a public-key file: a comment line, then the Base64 key line.
fw::result<public_key> parse_public_key_file(std::string_view text);
// The Base64 form of a whole public-key file (as kept in the updater settings).
fw::result<public_key> parse_public_key_base64(std::string_view base64);

// The text of a signature file: untrusted comment, signature line, trusted comment, global
// signature line.
fw::result<signature> parse_signature_file(std::string_view text);
// The Base64 form of a whole signature file (as carried by the update feed).
fw::result<signature> parse_signature_base64(std::string_view base64);

// Success only when the key ids match and both the file signature and the global signature
// verify with `key`.
fw::status verify(const public_key& key, const signature& sig, std::span<const std::uint8_t> file);

// Standard Base64 (padded) to bytes; fails on anything else, whitespace included.
fw::result<std::string> decode_base64(std::string_view text);

}  // namespace fw::minisign
