#pragma once
// The names by which the shell and its interface know each other: the asset origin's scheme,
// which the backend's list of allowed origins names too, and the bridge's names, which the
// interface's shell module (web/shell/bridge.ts) and its drag regions use.

#include "framework/app_context.h"

namespace velunta::config {

fw::page_bridge bridge_names();

}  // namespace velunta::config
