#pragma once
// The running service: the API on 127.0.0.1 and the https consent pages on a second port, each
// served by its own thread.

#include <httplib.h>

#include <memory>
#include <thread>

#include "backend_state.h"
#include "cors.h"
#include "framework/result.h"
#include "options.h"

namespace localbackend {

class backend_server {
 public:
  // Opens the database, makes the consent certificate when missing, binds both ports and starts
  // serving. Port 0 in the options picks a free port; `api_port` and `consent_port` tell which.
  static fw::result<std::unique_ptr<backend_server>> start(const options& settings);
  backend_server() = default;  // not serving; use start()
  ~backend_server();
  backend_server(const backend_server&) = delete;
  backend_server& operator=(const backend_server&) = delete;

  int api_port() const { return api_port_; }
  int consent_port() const { return consent_port_; }
  backend_state& state() { return *state_; }
  void stop();

 private:
  std::unique_ptr<backend_state> state_;
  std::unique_ptr<cors_policy> cors_;
  std::unique_ptr<httplib::Server> api_;
  std::unique_ptr<httplib::SSLServer> consent_;
  std::thread api_thread_;
  std::thread consent_thread_;
  int api_port_ = 0;
  int consent_port_ = 0;
};

}  // namespace localbackend
