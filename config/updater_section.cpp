/*
 * Builds the updater's JSON settings, keeping the endpoint list an array even when it is empty.
 */
#include "updater_section.h"

#include <string>

#include "velunta/settings.h"

namespace velunta::config {

nlohmann::json updater_section_for(std::string_view release_host) {
  nlohmann::json endpoints = nlohmann::json::array();
  if (!release_host.empty()) {
    endpoints.push_back("https://" + std::string(release_host) + "/latest.json");
  }
  // The braces make an object because each inner pair starts with a string.
  return {{"endpoints", std::move(endpoints)}, {"pubkey", settings::updater_pubkey}};
}

nlohmann::json updater_section() { return updater_section_for(settings::release_host); }

}  // namespace velunta::config
