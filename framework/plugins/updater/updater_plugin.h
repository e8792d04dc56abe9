#pragma once
// The "updater" framework module: "updater.check" and "updater.download_and_install".
// Its feed address and trusted key come from the `updater` plugin settings of the app context.

#include <memory>

#include "framework/plugin.h"
#include "updater/update_service.h"

namespace fw {

struct update_plugin_builder {
  updater_options options;
};

update_plugin_builder update_plugin_builder_new();
std::unique_ptr<plugin> update_plugin_build(update_plugin_builder builder);

}  // namespace fw
