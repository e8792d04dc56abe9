// The updater, process and notification plugins reached the way a page reaches them: through
// the framework's bridge, with the real configuration's permission table in force.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "build_context.h"
#include "framework/headless.h"
#include "framework/runtime.h"
#include "notification/notification_plugin.h"
#include "process/process_plugin.h"
#include "process/relaunch.h"
#include "test_support.h"
#include "updater/updater_plugin.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::read_file;

// Polls for up to 500 times 10 ms, about 5 seconds. The programs started here are separate
// processes, so their mark can appear after the call that started them has answered.
bool wait_for(const fs::path& file) {
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The program joins the runtime's workers before it leaves; so does this process, so that no
// worker a test started (an update download among them) is unjoined when the libraries' exit
// handlers free what the workers used.
class JoinedRuntime : public ::testing::Environment {
 public:
  void TearDown() override { fw::runtime_shutdown(); }
};
// The initialiser of this constant does the registering, before any test runs. GoogleTest takes
// over the environment and deletes it, hence the release().
[[maybe_unused]] const ::testing::Environment* const joined_runtime =
    ::testing::AddGlobalTestEnvironment(std::make_unique<JoinedRuntime>().release());

// Each test gets its own folder, HTTPS server, keys and install folder. A test that needs an
// update calls publish() first, then start() to run the app, and then reaches the plugins through
// call(). Leaving the program is replaced by a counter, so an update or a restart can run to its
// end inside the test process.
class PluginsFromThePage : public ::testing::Test {
 protected:
  // Puts a harmless script where the update will be installed and a marking script where the
  // restart looks for its program. The restart program needs the execute bits of mode 0755, or it
  // could not be started.
  void SetUp() override {
    fs::create_directory(install_dir);
    test_support::write_file(installed, "#!/bin/sh\nexit 0\n");
    fs::permissions(installed, fs::perms(0755));
    fs::create_directory(restart_program.parent_path());
    test_support::write_file(restart_program, marking_program);
    fs::permissions(restart_program, fs::perms(0755));
  }

  // With null the updater gets working settings for the test server and key. A test passes its own
  // to try broken ones.
  std::unique_ptr<fw::headless_app> start(json updater_settings = nullptr) {
    // The context is the real one, so its permission table is in force; only the updater's
    // settings are replaced.
    auto context = velunta::config::build_context({});
    EXPECT_TRUE(context) << context.failure().text;
    context.value().plugin_settings["updater"] =
        updater_settings.is_null()
            ? json{{"endpoints", {server.url("/latest.json")}}, {"pubkey", keys.public_base64()}}
            : updater_settings;

    auto builder = fw::framework_builder_new();
    auto updater = fw::update_plugin_builder_new();
    // The updater is given the test server's CA file for its HTTPS requests, and an install folder
    // inside the temporary one, so that the test program's own file is not replaced.
    updater.options.ca_file = server.ca_file();
    updater.options.install_dir = install_dir.string();
    // The callback holds a pointer to the fixture, so the app must be gone before the fixture is.
    // The tests keep it as a local, which ends first. The counter is atomic so that the callback
    // may run on another thread.
    updater.options.exit = [this] { ++exits; };
    fw::framework_builder_add_plugin(builder, fw::update_plugin_build(std::move(updater)));
    fw::framework_builder_add_plugin(
        builder, fw::process_plugin_init({restart_program.string(), [this] { ++exits; }}));
    fw::framework_builder_add_plugin(builder, fw::notification_plugin_init());
    auto started = fw::headless_start(std::move(builder), std::move(context).value());
    EXPECT_TRUE(started) << started.failure().text;
    // A failed start gives null, which is why each test asserts the app before using it.
    return started ? std::move(started).value() : nullptr;
  }

  // Serves a manifest with the given version, and a package that is the marking script itself, so
  // installing and starting it leaves a file to look for. The signature covers the same bytes that
  // are served; changing one without the other would make the update fail its check.
  void publish(const std::string& version) {
    server.serve("/package", marking_program, "application/octet-stream");
    server.serve("/latest.json",
                 json({{"version", version},
                       {"platforms",
                        {{"linux-x86_64",
                          {{"url", server.url("/package")},
                           {"signature", test_support::minisign_sign(keys, marking_program)}}}}}})
                     .dump(),
                 "application/json");
  }

  static fw::page_reply call(fw::headless_app& app, const std::string& window,
                             const std::string& operation, json args = json::object()) {
    auto reply = app.operate(window, operation, std::move(args));
    // The wait is limited so that an operation that never answers fails its test instead of
    // hanging the run. The caller then gets a default reply.
    if (reply.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << operation << " gave no answer";
      return {};
    }
    return reply.get();
  }

  // The text a page gets for an operation its window lacks, compared word for word.
  static std::string refused(const std::string& operation, const std::string& window) {
    return "operation " + operation + " is not allowed in the window `" + window + "`";
  }

  // The order counts: the server, the keys and the paths below are built from this folder, and it
  // is destroyed after them.
  test_support::temp_folder folder;
  test_support::https_server server{folder.path()};
  test_support::minisign_keys keys = test_support::make_minisign_keys(folder.path(), "release");
  fs::path install_dir = folder.path() / "install";
  // Named after the running test program, since the update is written into the install folder
  // under that file name.
  fs::path installed = install_dir / fs::path(fw::current_executable_path().value()).filename();
  fs::path restart_program = folder.path() / "restarted" / "program";
  // Leaves a mark beside itself when started.
  const std::string marking_program = "#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n";
  std::atomic<int> exits = 0;
};

// A newer version is published first, so there is something to install and the refusals come from
// the window's permissions alone.
TEST_F(PluginsFromThePage, FocusWindowIsRefusedUpdatesButHasEventsDragAndNotifications) {
  publish("0.1.19");
  auto app = start();
  ASSERT_TRUE(app);
  for (const char* operation :
       {"updater.check", "updater.download_and_install", "process.restart"}) {
    const auto reply = call(*app, "task-window", operation, {{"channel", 1}});
    EXPECT_FALSE(reply.ok) << operation;
    EXPECT_EQ(reply.error, refused(operation, "task-window"));
  }
  // The untouched file and the zero count show that the refused calls did no work, beyond the
  // error they returned.
  EXPECT_EQ(read_file(installed), "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(exits, 0);

  // Listening comes before emitting, so the event has a listener in this window when it is sent.
  const auto listening = call(*app, "task-window", "event.listen", {{"event", "task-completed"}});
  ASSERT_TRUE(listening.ok) << listening.error;
  EXPECT_TRUE(call(*app, "task-window", "event.emit",
                   {{"event", "task-completed"}, {"payload", {{"taskId", "t1"}}}})
                  .ok);
  bool heard = false;
  for (const auto& message : app->page_messages("task-window")) {
    heard |= message.value("event", "") == "task-completed";
  }
  EXPECT_TRUE(heard);
  EXPECT_TRUE(call(*app, "task-window", "window.start_dragging").ok);
  const auto permission = call(*app, "task-window", "notification.permission_state");
  ASSERT_TRUE(permission.ok) << permission.error;
  EXPECT_EQ(permission.value, "granted");
}

// Follows the whole course of an update: check, install, start of the new program, then a separate
// restart. The check has to come first, because the install uses the update it found.
TEST_F(PluginsFromThePage, MainWindowChecksInstallsWithProgressAndRestarts) {
  publish("0.1.19");
  auto app = start();
  ASSERT_TRUE(app);
  EXPECT_EQ(call(*app, "main", "notification.permission_state").value, "granted");

  const auto check = call(*app, "main", "updater.check");
  ASSERT_TRUE(check.ok) << check.error;
  EXPECT_EQ(check.value, json({{"version", "0.1.19"}, {"currentVersion", "0.1.18"}}));

  // The channel number is chosen by the page and comes back with the progress messages, which must
  // all carry 7.
  const auto install = call(*app, "main", "updater.download_and_install", {{"channel", 7}});
  ASSERT_TRUE(install.ok) << install.error;
  std::vector<std::string> events;
  std::uint64_t downloaded = 0;
  for (const auto& message : app->page_messages("main")) {
    // The page receives other kinds of messages as well; only those of the channel report the
    // download.
    if (message["type"] != "channel") continue;
    EXPECT_EQ(message["channel"], 7);
    events.push_back(message["message"]["event"]);
    if (events.back() == "Started") {
      EXPECT_EQ(message["message"]["data"]["contentLength"], marking_program.size());
    }
    if (events.back() == "Progress")
      downloaded += message["message"]["data"]["chunkLength"].get<std::uint64_t>();
  }
  // The number of chunks is not fixed, so the least is one of each: Started, Progress and
  // Finished. Their lengths must add up to the package size.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), "Started");
  EXPECT_EQ(events.back(), "Finished");
  EXPECT_EQ(downloaded, marking_program.size());
  EXPECT_EQ(read_file(installed), marking_program);
  // The mark appears in the folder of the script that was started. Here it is the install folder,
  // so the new package itself ran.
  EXPECT_TRUE(wait_for(install_dir / "started"));
  EXPECT_EQ(exits, 1);

  const auto restart = call(*app, "main", "process.restart");
  ASSERT_TRUE(restart.ok) << restart.error;
  // This mark is in the other folder, so it comes from the restart and not from the update. The
  // count goes from 1 to 2, one exit for each.
  EXPECT_TRUE(wait_for(restart_program.parent_path() / "started"));
  EXPECT_EQ(exits, 2);
}

// The published version equals the running one, 0.1.18. That is a successful check with a null
// value, not an error, and it leaves nothing for the install to use.
TEST_F(PluginsFromThePage, NoUpdateOffersNothingAndInstallsNothing) {
  publish("0.1.18");
  auto app = start();
  ASSERT_TRUE(app);
  const auto check = call(*app, "main", "updater.check");
  ASSERT_TRUE(check.ok) << check.error;
  EXPECT_TRUE(check.value.is_null());
  const auto install = call(*app, "main", "updater.download_and_install", {{"channel", 7}});
  EXPECT_FALSE(install.ok);
  EXPECT_EQ(install.error, "there is no update to install: check for one first");
  EXPECT_EQ(exits, 0);
}

// The app must start even with a public key that cannot be read. The fault shows up only when a
// page calls the updater, with the reason in the error.
TEST_F(PluginsFromThePage, UnusableSettingsFailTheCallsNotTheStart) {
  publish("0.1.19");
  auto app = start({{"endpoints", {server.url("/latest.json")}}, {"pubkey", "bm90IGEga2V5"}});
  ASSERT_TRUE(app);
  const auto check = call(*app, "main", "updater.check");
  EXPECT_FALSE(check.ok);
  EXPECT_EQ(check.error,
            "the updater public key is invalid: the public key is not a minisign public key file");
}

// The calls name task-window as their target whichever window sends them, so this also covers one
// window acting on the other.
TEST_F(PluginsFromThePage, NeitherPageCanShowHideOrResizeAWindow) {
  auto app = start();
  ASSERT_TRUE(app);
  for (const char* window : {"main", "task-window"}) {
    for (const char* operation :
         {"window.hide", "window.show", "window.close", "window.set_size", "window.set_title"}) {
      const auto reply =
          call(*app, window, operation, {{"label", "task-window"}, {"width", 10}, {"height", 10}});
      EXPECT_FALSE(reply.ok) << operation;
      EXPECT_EQ(reply.error, refused(operation, window));
    }
  }
  app->drain();
  // The windows are looked at as well as the replies: after ten refused calls main is visible and
  // task-window is not.
  EXPECT_TRUE(app->window_state("main").visible);
  EXPECT_FALSE(app->window_state("task-window").visible);
}

// The main window may use all three operations from its own page, so the refusal here can only
// come from the origin. The message is sent directly because call() has no way to mark it as
// untrusted.
TEST_F(PluginsFromThePage, APageFromAnotherOriginIsGrantedNothing) {
  auto app = start();
  ASSERT_TRUE(app);
  for (const char* operation : {"event.emit", "notification.permission_state", "updater.check"}) {
    auto reply = app->send_page_message(
        "main", {{"kind", "operation"}, {"name", operation}, {"args", {{"event", "x"}}}},
        /*trusted=*/false);
    ASSERT_EQ(reply.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto answer = reply.get();
    EXPECT_FALSE(answer.ok) << operation;
    EXPECT_EQ(answer.error,
              "bridge message refused: only the main frame of a page from the asset origin may "
              "call the shell");
  }
}

}  // namespace
