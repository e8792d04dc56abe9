/*
 * Collects the pieces of an application in a movable builder and offers free functions that act on
 * an application through its handle. The setters only store what they are given: plugins
 * accumulate in call order, the first state of a type stays, and the other values are replaced by
 * a later call. They need a builder that has not been moved from, since a move takes its parts
 * away.
 */
#include <glib.h>

#include "application.h"
#include "framework/app_handle.h"
#include "framework/managed_state.h"

namespace fw {

framework_builder::framework_builder() : impl(std::make_unique<parts>()) {}
framework_builder::framework_builder(framework_builder&&) noexcept = default;
framework_builder& framework_builder::operator=(framework_builder&&) noexcept = default;
framework_builder::~framework_builder() = default;

framework_builder framework_builder_new() { return framework_builder(); }

void framework_builder_set_command_handler(framework_builder& builder, command_handler handler) {
  builder.impl->handler = std::move(handler);
}

void framework_builder_add_plugin(framework_builder& builder, std::unique_ptr<plugin> added) {
  builder.impl->plugins.push_back(std::move(added));
}

void framework_builder_set_setup_hook(framework_builder& builder, setup_hook hook) {
  builder.impl->setup = std::move(hook);
}

void framework_builder_set_backend(framework_builder& builder, std::unique_ptr<backend> chosen) {
  builder.impl->chosen = std::move(chosen);
}

// The first value registered for a type stays.
void framework_manage_state_any(framework_builder& builder, std::type_index type,
                                std::shared_ptr<void> value) {
  builder.impl->states.emplace(type, std::move(value));
}

std::shared_ptr<void> framework_state_get_any(const app_handle& app, std::type_index type) {
  return app ? app->state(type) : nullptr;
}

std::string framework_app_data_dir(const app_handle& app) {
  return std::string(g_get_user_data_dir()) + "/" + app->context().identifier;
}

const app_context& framework_app_context(const app_handle& app) { return app->context(); }

// Returns before the windows are gone, as their destruction is queued for the UI thread. The
// queued work holds a weak reference because the application owns the backend, and a strong one
// waiting in the backend's queue could keep both alive.
void framework_app_exit(const app_handle& app) {
  app->window_system().post([weak = std::weak_ptr<application>(app)] {
    if (const auto alive = weak.lock()) alive->window_system().destroy_all_windows();
  });
}

}  // namespace fw
