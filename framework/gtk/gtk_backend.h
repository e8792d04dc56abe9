#pragma once
// The real window system: GTK 3 windows, each holding a WebKitGTK web view.

#include <memory>

#include "backend.h"

namespace fw {

std::unique_ptr<backend> make_gtk_backend();

}  // namespace fw
