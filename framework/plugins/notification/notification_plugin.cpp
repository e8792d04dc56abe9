#include "notification/notification_plugin.h"

#include <webkit2/webkit2.h>

#include "framework/asset_origin.h"

namespace fw {
namespace {

class notification_plugin final : public plugin {
 public:
  std::string module() const override { return "notification"; }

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
  // permissions; answering each time keeps them in force for the process's whole life.
  void configure_web_context(void* webkit_web_context) override {
    g_signal_connect(static_cast<WebKitWebContext*>(webkit_web_context),
                     "initialize-notification-permissions", G_CALLBACK(grant_asset_origin),
                     nullptr);
  }

 private:
  static void grant_asset_origin(WebKitWebContext* context, gpointer) {
    WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(asset_origin);
    GList* allowed = g_list_append(nullptr, origin);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    g_list_free(allowed);
    webkit_security_origin_unref(origin);
  }
};

}  // namespace

std::unique_ptr<plugin> notification_plugin_init() {
  return std::make_unique<notification_plugin>();
}

}  // namespace fw
