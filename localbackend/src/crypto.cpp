/*
 * Wraps libsodium for password hashes, random tokens, digests and identifiers. Hashing and
 * verifying each hold one of four shared slots, so a fifth caller waits until one is free.
 * verify_against_dummy runs the ordinary verification on a hash made once from a random token.
 */
#include "crypto.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <semaphore>

namespace localbackend {
namespace {

constexpr auto ops_limit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr auto mem_limit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// Each hash takes 64 MiB; a burst of sign-ins must queue rather than exhaust the memory.
std::counting_semaphore<4> hashing_slots(4);

// Releases its slot on every way out, including a failed hash. Copying is deleted because a copy
// would release a slot it had not acquired.
struct hashing_slot {
  hashing_slot() { hashing_slots.acquire(); }
  ~hashing_slot() { hashing_slots.release(); }
  hashing_slot(const hashing_slot&) = delete;
  hashing_slot& operator=(const hashing_slot&) = delete;
};

// Built on first use; the static initialiser runs once even if several threads arrive together.
const std::string& dummy_hash() {
  static const std::string hash = [] {
    const std::string seed = random_token();
    auto made = hash_password(seed);
    return made ? made.value() : std::string();
  }();
  return hash;
}

}  // namespace

fw::status initialise_crypto() {
  // A repeated call returns 1, not an error, so only a negative result counts as failure.
  if (sodium_init() < 0) return fw::error{"libsodium could not be initialised"};
  return {};
}

fw::result<std::string> hash_password(std::string_view password) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  const hashing_slot slot;
  if (crypto_pwhash_str(out.data(), password.data(), password.size(), ops_limit, mem_limit) != 0) {
    return fw::error{"not enough memory to hash the password"};
  }
  return std::string(out.data());
}

bool verify_password(const std::string& stored_hash, std::string_view password) {
  const hashing_slot slot;
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

void verify_against_dummy(std::string_view password) {
  const std::string& hash = dummy_hash();
  if (!hash.empty()) (void)verify_password(hash, password);
}

std::string random_token() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // 32 bytes become 43 characters, plus the terminator.
  std::array<char, sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)> out{};
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return std::string(out.data());
}

std::string sha256_hex(std::string_view data) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(data.data()),
                     data.size());
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data());
}

std::string token_digest(std::string_view token) { return sha256_hex(token); }

std::string new_uuid() {
  std::array<unsigned char, 16> b{};
  randombytes_buf(b.data(), b.size());
  // Puts version 4 in the high half of the byte and keeps the low half random: 0xab becomes 0x4b.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  // Sets the top two bits to 10, so this group starts with 8, 9, a or b.
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  char out[37];
  std::snprintf(out, sizeof out,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return out;
}

bool is_uuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Hyphens must stand after groups of 8, 4, 4 and 4 digits. Version and variant are not
    // examined.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> base64_decode(std::string_view text) {
  // Decoded data is never longer than its Base64 text, so this size is enough; it is cut to the
  // real length afterwards.
  std::string out(text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), "\n\r ", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

}  // namespace localbackend
