#pragma once
// The updater's settings: the feed address and the minisign public key releases are signed with.

#include <nlohmann/json.hpp>
#include <string_view>

namespace velunta::config {

// {"endpoints": ["https://<release host>/latest.json"], "pubkey": "<Base64 of the key file>"};
// with an empty release host the endpoint list is empty: a build without an update feed.
nlohmann::json updater_section_for(std::string_view release_host);

// The section for the build's own release host.
nlohmann::json updater_section();

}  // namespace velunta::config
