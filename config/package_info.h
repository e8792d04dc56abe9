#pragma once
// The package information: name, version, authors, description and package name.

#include <string_view>

#include "framework/app_context.h"
#include "framework/result.h"

namespace velunta::config {

// Named after the product; fails only when the version does not parse.
fw::result<fw::package_info> package_information();

}  // namespace velunta::config
