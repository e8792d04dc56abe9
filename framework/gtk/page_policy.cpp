#include "page_policy.h"

#include "asset_scheme.h"

namespace fw {
namespace {

bool shows_own_page(WebKitWebView* view, const std::string& page_origin) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr && origin_of(uri) == page_origin;
}

// Notifications are granted to the page's origin from the start, so a request answers what
// already holds; the microphone is granted for voice notes, never the camera or the screen.
bool allows(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return true;
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    return webkit_user_media_permission_is_for_audio_device(media) &&
           !webkit_user_media_permission_is_for_video_device(media) &&
           !webkit_user_media_permission_is_for_display_device(media);
  }
  return false;
}

// Frames are refused by the content policy, so every request comes from the main frame.
gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                               gpointer page_origin) {
  if (shows_own_page(view, *static_cast<const std::string*>(page_origin)) && allows(request)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// A window only ever shows the page's own origin; links to anywhere else leave through
// open_url, in the user's browser.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer page_origin) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* target = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (target != nullptr && origin_of(target) == *static_cast<const std::string*>(page_origin)) {
    return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void guard_page(WebKitWebView* view, const std::string& page_origin) {
  auto* origin = const_cast<std::string*>(&page_origin);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), origin);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), origin);
}

}  // namespace fw
