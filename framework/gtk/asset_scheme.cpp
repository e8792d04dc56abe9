/*
 * Answers the web engine's requests for the program's own URI scheme. Registration hands the
 * engine answer_request together with a plain pointer to the configuration. Each request is then
 * checked against the asset origin, looked up through serve_asset and finished once, with either a
 * response or an error.
 */
#include "asset_scheme.h"

#include <libsoup/soup.h>

#include "asset_serving.h"
#include "gobject_ptr.h"
#include "url/url_parse.h"

namespace fw {
namespace {

// Every refusal reaches the engine as "not found", whatever its cause; only the text differs. The
// error stays owned here, so it is freed after use.
void fail_request(WebKitURISchemeRequest* request, const std::string& text) {
  GError* failure = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, text.c_str());
  webkit_uri_scheme_request_finish_error(request, failure);
  g_error_free(failure);
}

void answer_request(WebKitURISchemeRequest* request, gpointer config_pointer) {
  const auto& config = *static_cast<const app_context*>(config_pointer);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  // The handler is registered for a scheme, not a host, so another host under the same scheme also
  // arrives here and has to be turned away.
  if (origin_of(uri) != asset_origin(config.bridge)) {
    fail_request(request, "no such asset origin: " + uri);
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto served = serve_asset(config, path != nullptr ? path : "/");
  if (!served) {
    fail_request(request, served.failure().text);
    return;
  }
  asset_response& answer = served.value();
  const auto size = static_cast<gint64>(answer.body.size());
  // g_bytes_new copies the body and the stream takes its own reference to that copy, so the engine
  // can go on reading after `served` is destroyed.
  GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
  gobject_ptr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  gobject_ptr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.mime_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The headers replace what the response says of itself, so they carry the type too.
  soup_message_headers_replace(headers, "Content-Type", answer.mime_type.c_str());
  // Appending keeps each value when a name occurs twice in the list; replacing would leave only
  // the last.
  for (const auto& [name, value] : answer.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const app_context& config) {
  const char* scheme = config.bridge.asset_scheme.c_str();
  // The null argument means that no destroy callback frees the configuration. The const is cast
  // away only to fit gpointer, and answer_request puts it back.
  webkit_web_context_register_uri_scheme(context, scheme, answer_request,
                                         const_cast<app_context*>(&config), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

std::string origin_of(std::string_view uri) {
  const auto parsed = velunta::url::url_parse(uri);
  // A URI with credentials is never one of our origins.
  if (!parsed || parsed->has_credentials) return {};
  return parsed->origin;
}

}  // namespace fw
