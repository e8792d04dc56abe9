#include "updater/updater_plugin.h"

#include <mutex>
#include <optional>

#include "framework/app_handle.h"
#include "framework/runtime.h"
#include "framework/windows.h"

namespace fw {
namespace {

// Shared with the tasks that outlive a call of handle().
struct updater_state {
  std::optional<update_service> service;
  fw::error unusable;  // why there is no service

  std::mutex mutex;
  std::optional<update_release> offered;  // the release the last check answered with
};

class updater_plugin final : public plugin {
 public:
  explicit updater_plugin(updater_options options) : options_(std::move(options)) {}

  std::string module() const override { return "updater"; }

  void initialize(const app_handle& app) override {
    const auto& context = framework_app_context(app);
    const auto section = context.plugin_settings.is_object()
                             ? context.plugin_settings.value("updater", nlohmann::json())
                             : nlohmann::json();
    // Bad settings do not stop the program from starting: every update call fails with why.
    auto settings = read_updater_settings(section);
    if (settings) {
      settings.value().user_agent = context.product_name + "-Updater";
      state_->service.emplace(std::move(settings).value(), context.version, options_);
    } else {
      state_->unusable = settings.failure();
    }
  }

  bool handle(invocation& call) override {
    if (call.name == "updater.check") {
      run(call, &updater_plugin::check);
      return true;
    }
    if (call.name == "updater.download_and_install") {
      run(call, &updater_plugin::download_and_install);
      return true;
    }
    return false;
  }

 private:
  // The network and the disk are never touched on the caller's thread, nor on the runtime's
  // workers, which a feed that never answers would hold for minutes.
  using work = void (*)(updater_state& state, invocation& call);
  void run(invocation& call, work step) {
    runtime_spawn_blocking([state = state_, call = std::move(call), step]() mutable {
      if (!state->service) {
        framework_reply(call, state->unusable);
        return;
      }
      step(*state, call);
    });
  }

  static void check(updater_state& state, invocation& call) {
    auto offered = state.service->check();
    if (!offered) {
      framework_reply(call, offered.failure());
      return;
    }
    nlohmann::json answer = nullptr;
    if (offered.value())
      answer = describe_update(*offered.value(), state.service->current_version());
    {
      std::lock_guard lock(state.mutex);
      state.offered = std::move(offered).value();
    }
    framework_reply(call, answer);
  }

  static void download_and_install(updater_state& state, invocation& call) {
    auto channel = framework_arg_lookup(call, "channel");
    if (!channel) {
      framework_reply(call, channel.failure());
      return;
    }
    if (!channel.value()->is_number_integer() || channel.value()->get<std::int64_t>() < 0) {
      framework_reply(call, fw::error{"invalid argument `channel` for command `" + call.name +
                                      "`: expected a channel id"});
      return;
    }
    const auto channel_id = channel.value()->get<std::uint64_t>();
    std::optional<update_release> release;
    {
      std::lock_guard lock(state.mutex);
      release = state.offered;
    }
    if (!release) {
      framework_reply(call, fw::error{"there is no update to install: check for one first"});
      return;
    }
    const auto progress = [&call, channel_id](const nlohmann::json& message) {
      // A page that has gone away cannot follow the progress; the install goes on.
      (void)framework_channel_send(call.app, call.window, channel_id, message);
    };
    auto installed = state.service->download_and_install(*release, progress);
    if (!installed) {
      framework_reply(call, installed.failure());
      return;
    }
    framework_reply(call, nlohmann::json(nullptr));
  }

  updater_options options_;
  std::shared_ptr<updater_state> state_ = std::make_shared<updater_state>();
};

}  // namespace

update_plugin_builder update_plugin_builder_new() { return {}; }

std::unique_ptr<plugin> update_plugin_build(update_plugin_builder builder) {
  return std::make_unique<updater_plugin>(std::move(builder.options));
}

}  // namespace fw
