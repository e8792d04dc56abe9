/*
 * Answers process.restart by starting an executable as a new process and then running an exit
 * step. The successor is started first, so a failed start leaves this process running and goes
 * back to the caller as an error.
 */
#include "process/process_plugin.h"

namespace fw {
namespace {

class process_plugin final : public plugin {
 public:
  explicit process_plugin(process_plugin_options options) : options_(std::move(options)) {}

  std::string module() const override { return "process"; }

  bool handle(invocation& call) override {
    if (call.name != "process.restart") return false;
    framework_reply(call, restart());
    return true;
  }

 private:
  fw::result<nlohmann::json> restart() const {
    std::string executable = options_.executable;
    if (executable.empty()) {
      auto own = current_executable_path();
      if (!own) return fw::error{"Failed to restart: " + own.failure().text};
      executable = std::move(own).value();
    }
    if (auto started = spawn_program(executable); !started) {
      return fw::error{"Failed to restart: " + started.failure().text};
    }
    // The default step does not return, so after a successful start the reply in handle is reached
    // only with an exit step that returns.
    if (options_.exit) {
      options_.exit();
    } else {
      end_this_process();
    }
    return nlohmann::json(nullptr);
  }

  process_plugin_options options_;
};

}  // namespace

std::unique_ptr<plugin> process_plugin_init(process_plugin_options options) {
  return std::make_unique<process_plugin>(std::move(options));
}

}  // namespace fw
