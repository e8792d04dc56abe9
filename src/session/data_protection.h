#pragma once
// Per-user protection of the sign-in file's content at rest: a random key of this user, kept in
// the Secret Service, seals the bytes (XChaCha20-Poly1305). Without a reachable Secret Service
// nothing can be protected or unprotected; there is no fallback key.

#include <string>
#include <string_view>

#include "framework/result.h"

namespace velunta::session {

// True when `content` is in the sealed form (as opposed to a plain record or anything else).
bool is_protected(std::string_view content);

// `application` names the key in the Secret Service (the application identifier). Protecting
// creates the key the first time, one process at a time, so that processes started together
// all seal with the one key that is kept.
fw::result<std::string> protect_for_user(std::string_view application, std::string_view plain);
fw::result<std::string> unprotect_for_user(std::string_view application, std::string_view sealed);

}  // namespace velunta::session
