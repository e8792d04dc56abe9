#pragma once
// The web side of the windows: the one web context that every window shares, and one web view
// per window with the page bridge (user script + script message handler; answers go back as the
// message's reply, events as a function called in the page).

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

#include "application.h"
#include "framework/compositing.h"
#include "gobject_ptr.h"

namespace fw {

// What one window's bridge needs. Lives as long as the window's web view.
struct page_host {
  application* app = nullptr;
  std::string label;
  std::string key;          // proves that a message comes from the bridge of the top frame
  std::string page_origin;  // where the window's pages must come from
  WebKitWebView* view = nullptr;
  // Set once a newer page has taken this one's place: what this page still sends is not heard.
  bool superseded = false;
  // Called once, when the view's first page has run a script that reached the bridge or has
  // finished loading, whichever comes first.
  std::function<void()> on_page_started;
  // Called each time the view's engine process ends on its own (it crashed, was killed or ran
  // out of memory), with why; not when the program itself ended it.
  std::function<void(std::string_view why)> on_process_ended;
};

// The origin the windows load their pages from: the asset origin, or the development server
// in a development run.
std::string page_origin(const app_context& config);
// The absolute address of the window's configured page ("index.html" is the origin's root).
std::string window_address(const app_context& config, const window_settings& settings);

// One persistent website-data store under the user's data and cache folders, and the asset
// scheme. `config` must outlive the context.
gobject_ptr<WebKitWebContext> create_web_context(const app_context& config);

// A new web view (a floating reference, for a container to take) bridged to host.app, drawn as
// `drawing` says (a transparent view always on the CPU).
WebKitWebView* create_web_view(WebKitWebContext* context, page_host& host, bool transparent,
                               compositing drawing);

// Calls `drawn` once the view's page has drawn a frame since this call (or has failed to: its
// process has ended), on the UI thread. The view is kept alive until then.
void after_next_frame(WebKitWebView* view, std::function<void()> drawn);

// Takes the view out of its container and lets it go with its engine process. Nothing of the
// view calls into `host` afterwards, so the host may go with it.
void destroy_web_view(page_host& host);

// Hands a message to the bridge of the host's page, as JSON text.
void deliver_to_page(const page_host& host, const nlohmann::json& message);

}  // namespace fw
