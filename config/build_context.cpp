/*
 * Gathers the compiled-in values into one fw::app_context, calling a sibling function for each
 * part that is more than a constant. The development URL and the product version are parsed on the
 * way, and either failure ends the assembly at once with an error carrying a source position.
 * context_thread_main adds a report on standard error and passes the failure on, so the joining
 * thread still has to check the result.
 */
#include "build_context.h"

#include <iostream>
#include <source_location>
#include <string>

#include "bridge_names.h"
#include "build_locations.h"
#include "config/identity.h"
#include "package_info.h"
#include "permission_table.h"
#include "security_policy.h"
#include "updater_section.h"
#include "velunta/settings.h"
#include "window_icon.h"
#include "window_list.h"

namespace velunta::config {
namespace {

// The default argument is evaluated where located is called, so the text names the place in
// build_context that gave up, not this function.
fw::error located(const fw::error& failure,
                  std::source_location where = std::source_location::current()) {
  return fw::error{failure.text + " (configured at " + where.file_name() + ":" +
                   std::to_string(where.line()) + ")"};
}

}  // namespace

fw::result<fw::app_context> build_context(fw::embedded_assets assets) {
  fw::app_context context;
  context.product_name = std::string(product_name);
  context.version = std::string(product_version);
  context.identifier = std::string(identifier);

  context.windows = window_list();

  context.content_security_policy = production_security_policy();
  context.development_security_policy = development_security_policy();

  auto dev_url = parse_development_url(development_url);
  if (!dev_url) return located(dev_url.failure());
  context.development_url = std::move(dev_url.value());
  context.development_run = settings::development_build;
  // Neither is read at run time: the build embeds the built files, the packaging step takes the
  // icons.
  context.frontend_dist = std::string(frontend_dist);

  context.bundle_icons = bundle_icon_paths();

  context.plugin_settings = {{"updater", updater_section()}};

  // A malformed version is reported with the position of the check below, although its text is
  // kept in config/identity.h.
  auto package = package_information();
  if (!package) return located(package.failure());
  context.package = std::move(package.value());

  context.permissions = build_permission_table();
  context.default_window_icon = default_window_icon();
  context.assets = std::move(assets);
  context.bridge = bridge_names();
  return context;
}

fw::result<fw::app_context> context_thread_main(fw::embedded_assets assets) {
  auto context = build_context(std::move(assets));
  if (!context) {
    std::cerr << "failed to build the application configuration: " << context.failure().text
              << "\n";
  }
  return context;
}

}  // namespace velunta::config
