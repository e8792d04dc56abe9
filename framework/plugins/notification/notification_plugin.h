#pragma once
// The "notification" framework module. Pages of the asset origin are granted notification
// permission up front, so the page's standard Notification API shows desktop notifications
// (the web engine hands them to the desktop's notification service); every other origin is left
// to the engine's default, which is to deny.

#include <memory>

#include "framework/plugin.h"

namespace fw {

std::unique_ptr<plugin> notification_plugin_init();

}  // namespace fw
