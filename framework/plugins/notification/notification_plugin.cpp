#include "notification/notification_plugin.h"

#include <webkit2/webkit2.h>

#include <string>

#include "framework/app_handle.h"
#include "framework/asset_origin.h"

namespace fw {
namespace {

class notification_plugin final : public plugin {
 public:
  std::string module() const override { return "notification"; }

  void initialize(const app_handle& app) override {
    origin_ = asset_origin(framework_app_context(app).bridge);
  }

  // The permission table lets only pages of the asset origin reach these, and that origin holds
  // the permission from the start.
  bool handle(invocation& call) override {
    if (call.name == "notification.permission_state" ||
        call.name == "notification.request_permission") {
      framework_reply(call, nlohmann::json("granted"));
      return true;
    }
    return false;
  }

  // Every web process the context starts (again, after a crash) asks for its initial
  // permissions; answering each time keeps them in force for the process's whole life. The
  // handler keeps its own copy of the origin, as the context may outlive the plugin.
  void configure_web_context(void* webkit_web_context) override {
    g_signal_connect_data(
        static_cast<WebKitWebContext*>(webkit_web_context), "initialize-notification-permissions",
        G_CALLBACK(grant_asset_origin), g_strdup(origin_.c_str()),
        [](gpointer origin, GClosure*) { g_free(origin); }, GConnectFlags{});
  }

 private:
  static void grant_asset_origin(WebKitWebContext* context, gpointer origin_text) {
    WebKitSecurityOrigin* origin =
        webkit_security_origin_new_for_uri(static_cast<const char*>(origin_text));
    GList* allowed = g_list_append(nullptr, origin);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    g_list_free(allowed);
    webkit_security_origin_unref(origin);
  }

  std::string origin_;
};

}  // namespace

std::unique_ptr<plugin> notification_plugin_init() {
  return std::make_unique<notification_plugin>();
}

}  // namespace fw
