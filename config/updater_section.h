#pragma once
// The updater's settings: the feed address and the minisign public key releases are signed with.

#include <nlohmann/json.hpp>

namespace velunta::config {

// {"endpoints": ["https://<release host>/latest.json"], "pubkey": "<Base64 of the key file>"}
nlohmann::json updater_section();

}  // namespace velunta::config
