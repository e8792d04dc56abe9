#pragma once
// What a window's page may do beyond the bridge: which permission requests it is granted and
// where its frames may navigate.

#include <webkit2/webkit2.h>

#include <string>

namespace fw {

// Applies the policy to `view`, whose pages must come from `page_origin`. `page_origin` must
// outlive the view.
void guard_page(WebKitWebView* view, const std::string& page_origin);

}  // namespace fw
