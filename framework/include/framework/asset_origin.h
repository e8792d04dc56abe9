#pragma once
// The one local origin both windows load the compiled-in web interface from: the program's
// scheme on the host "localhost".

#include <string>

#include "framework/app_context.h"

namespace fw {

inline std::string asset_origin(const page_bridge& bridge) {
  return bridge.asset_scheme + "://localhost";
}

}  // namespace fw
