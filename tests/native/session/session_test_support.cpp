/*
 * Starts a headless application and runs session commands on it, handing back each reply as a
 * future. A call passes through invoke to route, which looks up its name and runs the matching
 * command on a runtime task. The constructor gives the framework the same state object that tests
 * reach through state(), so a lock broken there is broken for the commands too.
 */
#include "session_test_support.h"

#include <map>

#include "framework/managed_state.h"
#include "framework/runtime.h"
#include "session/session_commands.h"
#include "session/token_refresh.h"

namespace velunta::session::testing_support {
namespace {

using body = void (*)(fw::invocation&);

const std::map<std::string, body>& routes() {
  static const std::map<std::string, body> table = {
      {"store_auth_data", store_auth_data},
      {"get_auth_data", get_auth_data},
      {"clear_auth_data", clear_auth_data},
      {"is_authenticated", is_authenticated},
      {"update_access_token", update_access_token_command},
      {"refresh_access_token", static_cast<body>(refresh_access_token)},
  };
  return table;
}

bool route(fw::invocation&& call) {
  const auto found = routes().find(call.name);
  // The call has not been moved from yet at this point, so an unknown name is refused with the
  // invocation intact.
  if (found == routes().end()) return false;
  // The command may run after route has returned, so the task owns the invocation; the shared
  // pointer also keeps the lambda copyable.
  auto task = std::make_shared<fw::invocation>(std::move(call));
  fw::runtime_spawn([task, run = found->second] { run(*task); });
  return true;
}

fw::app_context context() {
  fw::app_context built;
  built.product_name = "Velunta";
  built.identifier = identifier;
  fw::window_settings window;
  window.label = "main";
  window.visible = false;
  built.windows.push_back(window);
  return built;
}

}  // namespace

session_app::session_app() : state_(std::make_shared<AuthState>()) {
  auto builder = fw::framework_builder_new();
  fw::framework_manage_state(builder, state_);
  fw::framework_builder_set_command_handler(builder, route);
  auto started = fw::headless_start(std::move(builder), context());
  if (!started) throw std::runtime_error(started.failure().text);
  headless_ = std::move(started).value();
}

std::future<fw::page_reply> session_app::call_async(const std::string& name, nlohmann::json args) {
  return headless_->invoke("main", name, std::move(args));
}

fw::page_reply session_app::call(const std::string& name, nlohmann::json args) {
  return call_async(name, std::move(args)).get();
}

}  // namespace velunta::session::testing_support
