/*
 * Builds the package information from the identity constants, parsing the version first so that a
 * malformed one is returned as the failure.
 */
#include "package_info.h"

#include <string>

#include "config/identity.h"
#include "framework/semantic_version.h"

namespace velunta::config {

fw::result<fw::package_info> package_information() {
  auto version = fw::parse_semantic_version(product_version);
  if (!version) return version.failure();
  return fw::package_info{std::string(product_name), std::move(version.value()), "you",
                          "A desktop day planner", "app"};
}

}  // namespace velunta::config
