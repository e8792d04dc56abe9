/*
 * Compares the Origin header with a fixed list, exactly and as a whole string, and adds CORS
 * headers only on a match; answer_preflight builds on decorate.
 */
#include "cors.h"

#include <algorithm>

#include "http_json.h"

namespace localbackend {

cors_policy::cors_policy(std::vector<std::string> allowed_origins)
    : allowed_(std::move(allowed_origins)) {}

bool cors_policy::allows(const std::string& origin) const {
  return std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end();
}

void cors_policy::decorate(const httplib::Request& req, httplib::Response& res) const {
  // Set even when the origin is refused, so a shared cache does not give one origin's answer to
  // another.
  if (!res.has_header("Vary")) res.set_header("Vary", "Origin");
  const std::string origin = req.get_header_value("Origin");
  // set_header adds a value instead of replacing it, so decorating twice would repeat the header.
  if (origin.empty() || !allows(origin) || res.has_header("Access-Control-Allow-Origin")) return;
  res.set_header("Access-Control-Allow-Origin", origin);
}

void cors_policy::answer_preflight(const httplib::Request& req, httplib::Response& res) const {
  const std::string origin = req.get_header_value("Origin");
  if (origin.empty() || !allows(origin)) {
    write_reply(res, fail(403, "Origem não permitida."));
    return;
  }
  res.status = 204;
  decorate(req, res);
  res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
  res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
  res.set_header("Access-Control-Max-Age", "600");
}

}  // namespace localbackend
