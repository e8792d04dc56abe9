#pragma once
// Which framework operations each window's page may call.

#include <string_view>
#include <vector>

#include "framework/permissions.h"

namespace velunta::config {

// One group of operations and the windows granted all of them.
struct permission_group {
  std::string_view name;
  std::vector<std::string_view> operations;
  std::vector<std::string_view> windows;
};

// The groups the table is built from, in the order they are listed.
const std::vector<permission_group>& permission_groups();

fw::permission_table build_permission_table();

}  // namespace velunta::config
