#include "notification/notification_plugin.h"

#include <webkit2/webkit2.h>

namespace fw {
namespace {

class notification_plugin final : public plugin {
 public:
  explicit notification_plugin(std::string asset_origin) : asset_origin_(std::move(asset_origin)) {}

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

  void configure_web_context(void* webkit_web_context) override {
    auto* context = static_cast<WebKitWebContext*>(webkit_web_context);
    WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(asset_origin_.c_str());
    GList* allowed = g_list_append(nullptr, origin);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    g_list_free(allowed);
    webkit_security_origin_unref(origin);
  }

 private:
  std::string asset_origin_;
};

}  // namespace

std::unique_ptr<plugin> notification_plugin_init(std::string asset_origin) {
  return std::make_unique<notification_plugin>(std::move(asset_origin));
}

}  // namespace fw
