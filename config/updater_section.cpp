#include "updater_section.h"

#include <string>

#include "velunta/settings.h"

namespace velunta::config {

nlohmann::json updater_section() {
  return {
      {"endpoints", {std::string("https://") + settings::release_host + "/latest.json"}},
      {"pubkey", settings::updater_pubkey},
  };
}

}  // namespace velunta::config
