#include "web_views.h"

#include <array>
#include <random>
#include <string_view>
#include <utility>

#include "asset_scheme.h"
#include "framework/asset_origin.h"
#include "page_policy.h"

namespace fw {

extern const std::string_view page_bridge_script;

namespace {

std::string random_key() {
  std::random_device source;
  std::string key;
  for (int i = 0; i < 4; ++i) {
    static constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    for (unsigned word = source(), n = 0; n < 8; ++n, word >>= 4) key += digits[word & 15];
  }
  return key;
}

// The bridge script with what this window's bridge needs written in where it asks for it.
std::string bridge_script(const page_host& host, bool cpu_only) {
  const page_bridge& names = host.app->context().bridge;
  const nlohmann::json setup{{"key", host.key},
                             {"label", host.label},
                             {"drawing", cpu_only ? "cpu" : "engine"},
                             {"handler", names.message_handler},
                             {"api", names.page_api},
                             {"receiver", names.page_receiver},
                             {"dragRegion", names.drag_region_attribute}};
  static constexpr std::string_view placeholder = "__BRIDGE_SETUP__";
  std::string script(page_bridge_script);
  const auto at = script.find(placeholder);
  if (at != std::string::npos) script.replace(at, placeholder.size(), setup.dump());
  return script;
}

// The page's message: the text its bridge posted, read as JSON; anything else is not from the
// bridge and reads as null.
nlohmann::json read_message(JSCValue* value) {
  if (!jsc_value_is_string(value)) return nullptr;
  char* text = jsc_value_to_string(value);
  auto message = nlohmann::json::parse(text, nullptr, false);
  g_free(text);
  return message.is_discarded() ? nlohmann::json() : message;
}

// What the bridge reads: compact JSON, with text that is not UTF-8 replaced rather than refused.
std::string json_text(const nlohmann::json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// WebKit's reply to one bridge message, held until the shell's answer. The answer goes back as
// the reply's text (its "error message", which the bridge reads for every answer): text needs no
// script context, where a reply value would have to be made in one, and a script context kept
// past its message is what let a late answer bring the engine down. Replies are answered on the
// UI thread; one dropped unanswered (the UI loop has stopped) still settles its call, with text.
class message_reply {
 public:
  explicit message_reply(WebKitScriptMessageReply* reply)
      : reply_(webkit_script_message_reply_ref(reply)) {}
  message_reply(const message_reply&) = delete;
  message_reply& operator=(const message_reply&) = delete;
  ~message_reply() {
    if (reply_ != nullptr) send(R"({"ok":false,"error":"the shell stopped before answering"})");
  }

  void send(const std::string& text) {
    webkit_script_message_reply_return_error_message(reply_, text.c_str());
    webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
  }

 private:
  WebKitScriptMessageReply* reply_;
};

// Whatever the page has done since (reloaded, gone away), the reply reaches only the call it
// belongs to, or nothing.
reply_channel::sink answer_to(WebKitScriptMessageReply* reply) {
  return [reply = std::make_shared<message_reply>(reply)](result<nlohmann::json> outcome) {
    nlohmann::json message{{"ok", outcome.ok()}};
    if (outcome) {
      message["value"] = std::move(outcome).value();
    } else {
      message["error"] = outcome.failure().text;
    }
    reply->send(json_text(message));
  };
}

void page_started(page_host& host) {
  if (host.on_page_started) std::exchange(host.on_page_started, nullptr)();
}

gboolean on_page_message(WebKitUserContentManager*, JSCValue* posted,
                         WebKitScriptMessageReply* reply, gpointer host_pointer) {
  auto& host = *static_cast<page_host*>(host_pointer);
  if (host.superseded) return TRUE;
  nlohmann::json message = read_message(posted);
  // Only the bridge knows the key: anything else is left to WebKit, which settles it with
  // undefined, and runs nothing.
  const char* uri = webkit_web_view_get_uri(host.view);
  const auto key = message.is_object() ? message.find("key") : message.end();
  if (uri == nullptr || origin_of(uri) != host.page_origin || key == message.end() ||
      *key != host.key) {
    return TRUE;
  }
  page_started(host);
  message.erase("key");
  host.app->on_page_message(host.label, true, std::move(message), answer_to(reply));
  return TRUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer host_pointer) {
  auto& host = *static_cast<page_host*>(host_pointer);
  // A page on its way out neither starts nor resets anything: the window's state is its
  // successor's.
  if (host.superseded) return;
  if (event == WEBKIT_LOAD_FINISHED) page_started(host);
  if (event == WEBKIT_LOAD_COMMITTED) host.app->on_page_reset(host.label);
}

void on_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                           gpointer host_pointer) {
  auto& host = *static_cast<page_host*>(host_pointer);
  if (host.superseded || reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  if (host.on_process_ended) {
    host.on_process_ended(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                              ? "it went past its memory limit"
                              : "it crashed or was killed");
  }
}

}  // namespace

std::string page_origin(const app_context& config) {
  if (config.development_run) return origin_of(config.development_url);
  return asset_origin(config.bridge);
}

std::string window_address(const app_context& config, const window_settings& settings) {
  std::string_view path = settings.url;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path == "index.html") path = {};
  return page_origin(config) + "/" + std::string(path);
}

gobject_ptr<WebKitWebContext> create_web_context(const app_context& config) {
  // The application's data folder holds the sign-in file next to the web view's storage: made
  // private here, before the web view would make it with its own, wider mode.
  const std::string folder = std::string(g_get_user_data_dir()) + "/" + config.identifier;
  g_mkdir_with_parents(folder.c_str(), 0700);
  const std::string data = folder + "/webview";
  const std::string cache = std::string(g_get_user_cache_dir()) + "/" + config.identifier;
  gobject_ptr<WebKitWebsiteDataManager> store(WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data.c_str(),
                   "base-cache-directory", cache.c_str(), nullptr)));
  // With its inspector server asked for, the engine starts it while it first sets up its context
  // type, under GLib's type lock, and that start makes the default proxy resolver, which waits for
  // the session bus. GSettings' thread, opening the same bus, waits for the type lock: on Debian
  // 13 the window never loads. The resolver made here first, that start needs nothing more.
  if (g_getenv("WEBKIT_INSPECTOR_HTTP_SERVER") != nullptr) g_proxy_resolver_get_default();
  gobject_ptr<WebKitWebContext> context(WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", store.get(), nullptr)));
  register_asset_scheme(context.get(), config);
  return context;
}

WebKitWebView* create_web_view(WebKitWebContext* context, page_host& host, bool transparent,
                               compositing drawing) {
  host.key = random_key();
  gobject_ptr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // Composited on the GPU, a transparent view that is shown or resized around its page load
  // can stay unpainted for good (a black or offset card in the focus window); drawn on the CPU
  // it always paints, and such a window is small. Without a GPU, compositing only adds work.
  const bool cpu_only = transparent || drawing == compositing::cpu_only;
  // The page is told, so that it can spare the CPU the frames of its endless decorations.
  const std::string source = bridge_script(host, cpu_only);
  const std::string pattern = host.page_origin + "/*";
  const char* allowed[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
  webkit_user_content_manager_add_script(content.get(), script);
  webkit_user_script_unref(script);
  const std::string& handler = host.app->context().bridge.message_handler;
  g_signal_connect(content.get(), ("script-message-with-reply-received::" + handler).c_str(),
                   G_CALLBACK(on_page_message), &host);
  webkit_user_content_manager_register_script_message_handler_with_reply(content.get(),
                                                                         handler.c_str(), nullptr);

  gobject_ptr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), TRUE);
  webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
  webkit_settings_set_enable_media_stream(settings.get(), TRUE);
  if (g_getenv("WEBKIT_INSPECTOR_HTTP_SERVER") != nullptr) {
    webkit_settings_set_enable_developer_extras(settings.get(), TRUE);
  }
  // For tests only: the end-to-end harness sets this so that the microphone is WebKit's
  // generated tone instead of a real device.
  if (g_getenv("FRAMEWORK_TEST_MOCK_CAPTURE") != nullptr) {
    webkit_settings_set_enable_mock_capture_devices(settings.get(), TRUE);
  }
  if (cpu_only) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content.get(), "settings",
                                            settings.get(), nullptr));
  host.view = view;
  if (transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &clear);
  }
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &host);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_process_terminated), &host);
  guard_page(view, host.page_origin);
  return view;
}

void after_next_frame(WebKitWebView* view, std::function<void()> drawn) {
  // Two animation frames: the first callback runs before the frame is drawn, the second once
  // it has been.
  static constexpr std::string_view body =
      "return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => "
      "done(true))));";
  auto pending = std::make_unique<std::function<void()>>(std::move(drawn));
  webkit_web_view_call_async_javascript_function(
      view, body.data(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* outcome, gpointer pending_pointer) {
        std::unique_ptr<std::function<void()>> then(
            static_cast<std::function<void()>*>(pending_pointer));
        // A failure (the process ended, the page went) settles the wait as well.
        if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), outcome, nullptr)) {
          g_object_unref(value);
        }
        (*then)();
      },
      pending.release());
}

void destroy_web_view(page_host& host) {
  WebKitWebView* view = std::exchange(host.view, nullptr);
  if (view == nullptr) return;
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view), &host);
  g_signal_handlers_disconnect_by_data(view, &host);
  g_signal_handlers_disconnect_by_data(view, &host.page_origin);
  gtk_widget_destroy(GTK_WIDGET(view));
}

void deliver_to_page(const page_host& host, const nlohmann::json& message) {
  // The same function body every time, with the message as its argument: the engine compiles
  // the body once, where a script with the message written into it would be compiled anew for
  // every answer and event.
  const std::string receiver = "window." + host.app->context().bridge.page_receiver;
  const std::string receive_body = receiver + " && " + receiver + "(message);";
  const std::string text = json_text(message);
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "message", g_variant_new_string(text.c_str()));
  webkit_web_view_call_async_javascript_function(
      host.view, receive_body.data(), static_cast<gssize>(receive_body.size()),
      g_variant_builder_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace fw
