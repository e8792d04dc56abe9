#pragma once
// The "notification" framework module. Pages of the asset origin are granted notification
// permission up front, so the page's standard Notification API shows desktop notifications
// (the web engine hands them to the desktop's notification service); every other origin is left
// to the engine's default, which is to deny.

#include <memory>
#include <string>

#include "framework/framework.h"

namespace fw {

// `asset_origin`: the origin the windows load the interface from, e.g. "scheme://host".
std::unique_ptr<plugin> notification_plugin_init(std::string asset_origin);

}  // namespace fw
