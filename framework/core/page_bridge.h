#pragma once
// The names of the page bridge come from the program's configuration; before a window system
// hands them to the engine, each must be of its kind, or the pages would silently go without a
// bridge.

#include "framework/app_context.h"
#include "framework/result.h"

namespace fw {

// The scheme is a lower-case URI scheme, the three script names are plain script identifiers,
// the attribute a lower-case attribute name. The failure names the field and its value.
status check_page_bridge(const page_bridge& bridge);

}  // namespace fw
