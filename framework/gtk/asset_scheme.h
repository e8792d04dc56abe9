#pragma once
// The asset origin: the custom URI scheme that serves the compiled-in web interface.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "framework/app_context.h"
#include "framework/asset_origin.h"

namespace fw {

// Registers the configuration's scheme on `context` (secure, CORS-enabled) with a handler that
// answers from its asset table. `config` must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const app_context& config);

// "scheme://host[:port]" of an absolute URI; empty when it has none.
std::string origin_of(std::string_view uri);

}  // namespace fw
