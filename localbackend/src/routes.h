#pragma once
// How endpoints are attached to the server: a public endpoint answers a reply from the request;
// a user endpoint also gets the bearer's account and runs, with the token check, inside one
// transaction.

#include <httplib.h>

#include <functional>
#include <string>

#include "backend_state.h"

namespace localbackend {

struct user_request {
  const httplib::Request& http;
  connection& db;
  const std::string& user_id;
  backend_state& state;
  millis now;
};

using public_handler = std::function<reply(const httplib::Request&)>;
using user_handler = std::function<reply(user_request&)>;

httplib::Server::Handler public_route(backend_state& state, public_handler handler);
httplib::Server::Handler user_route(backend_state& state, user_handler handler);

// The id in the first capture of the route's pattern; anything but a UUID matches nothing.
std::string path_id(const httplib::Request& req, int capture = 1);

}  // namespace localbackend
