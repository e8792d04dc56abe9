#pragma once
// Passwords, tokens and identifiers. Tokens are 256 random bits handed out once; only their
// SHA-256 is stored, so a copy of the database cannot be replayed as a session.

#include <optional>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace localbackend {

// Must run once before any other function here.
fw::status initialise_crypto();

// Argon2id in libsodium's self-describing string form.
fw::result<std::string> hash_password(std::string_view password);
bool verify_password(const std::string& stored_hash, std::string_view password);
// Spends the same effort as a failed verification, so an unknown e-mail is not told apart by
// answer time.
void verify_against_dummy(std::string_view password);

std::string random_token();  // 256 bits, URL-safe Base64 without padding
std::string sha256_hex(std::string_view data);
std::string token_digest(std::string_view token);  // what is stored for a token
std::string new_uuid();                            // random version-4 UUID, lower case
bool is_uuid(std::string_view text);

std::optional<std::string> base64_decode(std::string_view text);

}  // namespace localbackend
