/*
 * Parses minisign public keys and signatures from text and checks a file's bytes against them with
 * libsodium. The Base64 entry points unwrap a whole file's text and hand it to the file parsers,
 * which check line count, comment prefixes, decoded length and algorithm tag before copying the
 * fixed-size fields. verify then makes two signature checks with the same key, and both must pass.
 * The untrusted comment has to be present but is neither kept nor verified.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace fw::minisign {
namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

// The static makes sodium_init run once even when several threads arrive together; a result of 1
// means the library was already initialised, which counts as ready.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Splits on "\n", dropping a "\r" before it; a final line feed ends the last line.
std::vector<std::string_view> split_lines(std::string_view text) {
  // The views point into the caller's text. "a\r\nb\n" gives "a" and "b", but one more empty line
  // at the end counts as a line and fails the parsers' exact line counts.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Copies exactly N bytes without looking at the length, so callers test the decoded size first.
template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& out, std::string_view bytes) {
  std::memcpy(out.data(), bytes.data(), N);
}

}  // namespace

fw::result<std::string> decode_base64(std::string_view text) {
  if (!sodium_ready()) return fw::error{"the cryptography library could not be initialised"};
  // Room for the decoded bytes plus one spare group: 56 characters give 56 / 4 * 3 + 3 = 45 bytes
  // for a 42-byte key record. The resize below cuts this to the real length.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  const int rc =
      sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL);
  // Given an end pointer, libsodium can report success after stopping at a character it does not
  // accept, so the whole text must also have been consumed.
  if (rc != 0 || end != text.data() + text.size()) {
    return fw::error{"invalid Base64 text"};
  }
  bytes.resize(length);
  return bytes;
}

fw::result<public_key> parse_public_key_file(std::string_view text) {
  const auto lines = split_lines(text);
  if (lines.size() != 2 || !lines[0].starts_with(untrusted_prefix)) {
    return fw::error{"the public key is not a minisign public key file"};
  }
  auto raw = decode_base64(lines[1]);
  // A tag of 2 bytes, a key id of 8 and a key of 32 make 42.
  if (!raw || raw.value().size() != 42) {
    return fw::error{"the public key line is not a minisign public key"};
  }
  const std::string_view bytes = raw.value();
  if (bytes.substr(0, 2) != "Ed") {
    return fw::error{"the public key uses an unsupported signature algorithm"};
  }
  public_key key;
  copy_into(key.key_id, bytes.substr(2, 8));
  copy_into(key.key, bytes.substr(10, 32));
  return key;
}

fw::result<public_key> parse_public_key_base64(std::string_view base64) {
  auto text = decode_base64(base64);
  if (!text) return fw::error{"the public key is not Base64 text"};
  return parse_public_key_file(text.value());
}

fw::result<signature> parse_signature_file(std::string_view text) {
  const auto lines = split_lines(text);
  if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) ||
      !lines[2].starts_with(trusted_prefix)) {
    return fw::error{"the signature is not minisign signature text"};
  }
  auto raw = decode_base64(lines[1]);
  // A tag of 2 bytes, a key id of 8 and a signature of 64 make 74.
  if (!raw || raw.value().size() != 74) {
    return fw::error{"the signature line is not a minisign signature"};
  }
  const std::string_view bytes = raw.value();
  signature sig;
  if (bytes.substr(0, 2) == "ED") {
    sig.prehashed = true;
  } else if (bytes.substr(0, 2) != "Ed") {
    return fw::error{"the signature uses an unsupported signature algorithm"};
  }
  copy_into(sig.key_id, bytes.substr(2, 8));
  copy_into(sig.file_signature, bytes.substr(10, 64));
  sig.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  auto global = decode_base64(lines[3]);
  if (!global || global.value().size() != 64) {
    return fw::error{"the global signature line is not a minisign signature"};
  }
  copy_into(sig.global_signature, global.value());
  return sig;
}

fw::result<signature> parse_signature_base64(std::string_view base64) {
  auto text = decode_base64(base64);
  if (!text) return fw::error{"the signature is not Base64 text"};
  return parse_signature_file(text.value());
}

fw::status verify(const public_key& key, const signature& sig, std::span<const std::uint8_t> file) {
  if (!sodium_ready()) return fw::error{"the cryptography library could not be initialised"};
  // Compared before any cryptography, so that a package signed with another key gets its own
  // message instead of a plain verification failure.
  if (sig.key_id != key.key_id) {
    return fw::error{"the package was signed with a different key than the trusted one"};
  }
  // Declared at function level because message points into it until the signature check is done.
  std::optional<std::array<std::uint8_t, crypto_generichash_BYTES_MAX>> digest;
  const std::uint8_t* message = file.data();
  std::size_t message_length = file.size();
  if (sig.prehashed) {
    digest.emplace();
    crypto_generichash(digest->data(), digest->size(), file.data(), file.size(), nullptr, 0);
    message = digest->data();
    message_length = digest->size();
  }
  if (crypto_sign_verify_detached(sig.file_signature.data(), message, message_length,
                                  key.key.data()) != 0) {
    return fw::error{"the package signature does not verify"};
  }
  // The global signature covers the file signature followed by the trusted comment.
  std::vector<std::uint8_t> global_message(sig.file_signature.begin(), sig.file_signature.end());
  // The order and the exact bytes matter: a comment of 20 bytes gives a message of 64 + 20 = 84,
  // without the "trusted comment: " prefix or the line ending, both already removed by the parser.
  global_message.insert(global_message.end(), sig.trusted_comment.begin(),
                        sig.trusted_comment.end());
  if (crypto_sign_verify_detached(sig.global_signature.data(), global_message.data(),
                                  global_message.size(), key.key.data()) != 0) {
    return fw::error{"the trusted comment's signature does not verify"};
  }
  return {};
}

}  // namespace fw::minisign
