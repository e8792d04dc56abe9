#pragma once
// Which framework operations each window's page may call.

#include "framework/permissions.h"

namespace velunta::config {

fw::permission_table build_permission_table();

}  // namespace velunta::config
