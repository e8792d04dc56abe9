// The baseline: one bare WebKitGTK window that loads the built web interface from a custom
// scheme (files read from a folder, unknown paths answered with index.html) and answers an
// "echo" script message handler with the value it was sent.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace {

std::string dist_folder;

void serve(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path == "/") path = "/index.html";
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents((dist_folder + path).c_str(), &contents, &length, nullptr)) {
    path = "/index.html";
    g_file_get_contents((dist_folder + path).c_str(), &contents, &length, nullptr);
  }
  const char* type = g_str_has_suffix(path.c_str(), ".js")     ? "text/javascript"
                     : g_str_has_suffix(path.c_str(), ".css")  ? "text/css"
                     : g_str_has_suffix(path.c_str(), ".html") ? "text/html"
                                                               : "application/octet-stream";
  GInputStream* stream = g_memory_input_stream_new_from_data(contents, length, g_free);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(length), type);
  g_object_unref(stream);
}

gboolean echo(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
              gpointer) {
  webkit_script_message_reply_return_value(reply, value);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    g_printerr("usage: %s <web dist folder>\n", argv[0]);
    return 2;
  }
  dist_folder = argv[1];
  gdk_set_allowed_backends("x11,*");
  gtk_init(&argc, &argv);
  // Made before the context, as the shell does: the engine's inspector server, started while the
  // context type is set up under GLib's type lock, would otherwise make the proxy resolver there
  // and wait for the session bus that GSettings' thread waits on the same lock to open.
  g_proxy_resolver_get_default();
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), "bench");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::echo", G_CALLBACK(echo), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "echo", nullptr);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bench://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
