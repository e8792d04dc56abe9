#pragma once
// The 32 x 32 window icon both windows show, painted by the build (velunta_icon_painter) from the
// same picture as the bundle icons.

#include "framework/app_context.h"

namespace velunta::config {

fw::window_icon default_window_icon();

}  // namespace velunta::config
