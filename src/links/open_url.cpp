/*
 * Checks a link and passes it to the system's opener: open_url unpacks the argument and turns the
 * outcome into a reply, while open_link does the parsing, the scheme check and the launch.
 */
#include "links/open_url.h"

#include <string>

#include "links/system_open_url.h"
#include "url/url_parse.h"

namespace velunta::links {

fw::status open_link(std::string_view url) {
  const auto parsed = velunta::url::url_parse(url);
  if (!parsed) return fw::error{"URL inválida"};
  if (parsed->scheme != "https" && parsed->scheme != "mailto") {
    return fw::error{"Esquema de URL não permitido: " + parsed->scheme};
  }
  // The parser's output is opened, not the caller's text, so what was checked is what is launched.
  if (const fw::status opened = system_open_url(parsed->href); !opened) {
    return fw::error{"Failed to open URL: " + opened.failure().text};
  }
  return {};
}

void open_url(fw::invocation& call) {
  const auto url = fw::framework_arg_string(call, "url");
  if (!url) {
    fw::framework_reply(call, url.failure());
    return;
  }
  const fw::status opened = open_link(url.value());
  if (!opened) {
    fw::framework_reply(call, opened.failure());
    return;
  }
  fw::framework_reply(call, nlohmann::json(nullptr));
}

}  // namespace velunta::links
