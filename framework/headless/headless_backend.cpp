// A window system without a display: a UI thread of its own with a work queue, windows as
// recorded state. Window operations and page calls take the same paths as with real windows.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "application.h"
#include "framework/headless.h"

namespace fw {
namespace {

// Stands in for a window system: one thread takes work from a queue and runs it, while windows are
// plain records that tests can read back. headless_start puts the backend into the builder, starts
// the application's run on a new thread and blocks until the first turn has reported success or
// failure. The returned headless_app posts page calls and close requests to that thread, and
// drains the queue before it reads window state or page messages. queue_mutex_ guards the queue
// and the stop flag, state_mutex_ the window records and delivered messages. Once stopped, the
// loop cannot be started again.
class headless_backend final : public backend {
 public:
  // Callable once, since a promise gives out a single future; headless_start takes it before the
  // backend moves into the builder.
  std::future<status> started() { return started_.get_future(); }

  status run(application& app) override {
    ui_thread_ = std::this_thread::get_id();
    app_ = &app;
    status first = app.first_turn();
    // Reported before the loop starts, so the starter is released while work posted during the
    // first turn may still be queued.
    started_.set_value(first);
    if (!first) {
      stop();
      return first;
    }
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(queue_mutex_);
        // The predicate is checked before sleeping and after each wakeup, so a notification sent
        // while work was running is not lost. A stop wins over work still queued.
        ready_.wait(lock, [&] { return stopped_ || !queue_.empty(); });
        if (stopped_) break;
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs with the lock released, because the work may itself call post, queue_empty or stop,
      // which take the same mutex.
      work();
    }
    return {};
  }

  // Ends the loop; work still queued is dropped (outside the lock: dropping an unanswered
  // reply answers it, which posts again).
  void stop() {
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard lock(queue_mutex_);
      stopped_ = true;
      dropped.swap(queue_);
    }
    ready_.notify_all();
  }

  bool post(std::function<void()> work) override {
    {
      std::lock_guard lock(queue_mutex_);
      // Tested under the lock that stop takes, so nothing can enter the queue after it has been
      // emptied.
      if (stopped_) return false;
      queue_.push_back(std::move(work));
    }
    ready_.notify_one();
    return true;
  }

  bool queue_empty() {
    std::lock_guard lock(queue_mutex_);
    return queue_.empty();
  }

  // Before run has set the id it is the default one, which matches no running thread, so the
  // answer is false.
  bool on_ui_thread() const override { return std::this_thread::get_id() == ui_thread_.load(); }

  status create_window(const window_settings& settings) override {
    headless_window_state state;
    state.exists = true;
    state.visible = settings.visible;
    state.focused = settings.visible && settings.focus;
    state.maximized = settings.maximized;
    state.size = {settings.width, settings.height};
    // One configured side is enough to record a limit, and the other side becomes 0: a minWidth of
    // 400 alone gives {400, 0}. With neither set, the optional stays empty.
    if (settings.minWidth || settings.minHeight) {
      state.min_size = logical_size{settings.minWidth.value_or(0), settings.minHeight.value_or(0)};
    }
    if (settings.maxWidth || settings.maxHeight) {
      state.max_size = logical_size{settings.maxWidth.value_or(0), settings.maxHeight.value_or(0)};
    }
    std::lock_guard lock(state_mutex_);
    // Replaces an earlier record of the same label, so pages_loaded starts again at 1; messages
    // already delivered under that label are kept.
    windows_[settings.label] = state;
    return {};
  }

  void show(const std::string& label) override {
    change(label, [](headless_window_state& window) { window.visible = true; });
  }
  void hide(const std::string& label) override {
    change(label, [](headless_window_state& window) { window.visible = window.focused = false; });
  }
  void focus(const std::string& label) override {
    change(label, [](headless_window_state& window) { window.focused = true; });
  }
  void set_size(const std::string& label, logical_size size) override {
    change(label, [&](headless_window_state& window) { window.size = size; });
  }
  void set_min_size(const std::string& label, std::optional<logical_size> size) override {
    change(label, [&](headless_window_state& window) { window.min_size = size; });
  }
  void set_max_size(const std::string& label, std::optional<logical_size> size) override {
    change(label, [&](headless_window_state& window) { window.max_size = size; });
  }
  bool is_visible(const std::string& label) override {
    std::lock_guard lock(state_mutex_);
    const auto found = windows_.find(label);
    return found != windows_.end() && found->second.exists && found->second.visible;
  }
  void start_dragging(const std::string&) override {}
  void toggle_maximize(const std::string& label) override {
    change(label, [](headless_window_state& window) { window.maximized = !window.maximized; });
  }
  // A new page knows none of the old one's listeners, as after a real page's load.
  void renew_page(const std::string& label) override {
    change(label, [](headless_window_state& window) { ++window.pages_loaded; });
    app_->on_page_reset(label);
  }
  void deliver(const std::string& label, const nlohmann::json& message) override {
    std::lock_guard lock(state_mutex_);
    if (windows_[label].exists) delivered_[label].push_back(message);
  }

  // The window system's close request: the listeners may keep the window; otherwise it is
  // destroyed, and the loop ends with the last window.
  void request_close(const std::string& label) {
    {
      std::lock_guard lock(state_mutex_);
      const auto found = windows_.find(label);
      if (found == windows_.end() || !found->second.exists) return;
    }
    // The state lock is not held here or at on_window_destroyed, since a listener may call back
    // into methods that lock it.
    if (app_->on_close_requested(label)) return;
    bool any_left = false;
    {
      std::lock_guard lock(state_mutex_);
      // The record stays in the map with exists false, so the scan must test the flag rather than
      // the map's size. Closing one of two windows leaves any_left true and the loop running.
      windows_[label] = headless_window_state{};
      for (const auto& [name, window] : windows_) any_left = any_left || window.exists;
    }
    app_->on_window_destroyed(label);
    if (!any_left) stop();
  }

  void destroy_all_windows() override {
    std::vector<std::string> existing;
    {
      std::lock_guard lock(state_mutex_);
      for (auto& [label, window] : windows_) {
        // Windows already destroyed are skipped, so they are not announced a second time.
        if (!window.exists) continue;
        existing.push_back(label);
        window = headless_window_state{};
      }
    }
    for (const auto& label : existing) app_->on_window_destroyed(label);
    stop();
  }

  // Returns a copy. An unknown label gives a default record, whose pages_loaded is 1, so check
  // exists first.
  headless_window_state window_state(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    const auto found = windows_.find(label);
    return found == windows_.end() ? headless_window_state{} : found->second;
  }

  std::vector<nlohmann::json> page_messages(const std::string& label) {
    std::lock_guard lock(state_mutex_);
    const auto found = delivered_.find(label);
    return found == delivered_.end() ? std::vector<nlohmann::json>{} : found->second;
  }

 private:
  // Does nothing for an unknown or destroyed window. The change runs under state_mutex_, so it
  // must not call the backend.
  template <class Change>
  void change(const std::string& label, Change apply) {
    std::lock_guard lock(state_mutex_);
    const auto found = windows_.find(label);
    if (found != windows_.end() && found->second.exists) apply(found->second);
  }

  std::promise<status> started_;
  std::atomic<std::thread::id> ui_thread_;
  application* app_ = nullptr;

  std::mutex queue_mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopped_ = false;

  std::mutex state_mutex_;
  std::map<std::string, headless_window_state> windows_;
  std::map<std::string, std::vector<nlohmann::json>> delivered_;
};

// A future that already holds a rejection, so get returns at once.
std::future<page_reply> ready_reply(std::string failure) {
  std::promise<page_reply> answer;
  answer.set_value(page_reply{false, nullptr, std::move(failure)});
  return answer.get_future();
}

class headless_app_impl final : public headless_app {
 public:
  headless_app_impl(std::shared_ptr<application> app, headless_backend& ui, std::thread loop)
      : app_(std::move(app)), ui_(ui), loop_(std::move(loop)) {}

  ~headless_app_impl() override {
    // Stop has to come before the join, or the loop would keep waiting for work. Joining here also
    // keeps this object alive for posted work that captured it.
    ui_.stop();
    loop_.join();
  }

  const app_handle& app() const override { return app_; }

  std::future<page_reply> invoke(const std::string& label, const std::string& name,
                                 nlohmann::json args) override {
    return send_page_message(
        label, {{"kind", "command"}, {"name", name}, {"args", std::move(args)}}, true);
  }

  std::future<page_reply> operate(const std::string& label, const std::string& operation,
                                  nlohmann::json args) override {
    return send_page_message(
        label, {{"kind", "operation"}, {"name", operation}, {"args", std::move(args)}}, true);
  }

  std::future<page_reply> send_page_message(const std::string& label, nlohmann::json message,
                                            bool trusted) override {
    // Shared because std::function needs a copyable callable and a promise can only be moved. If
    // the queued message is dropped unrun, the promise goes with it and the caller's get throws
    // std::future_error.
    auto answer = std::make_shared<std::promise<page_reply>>();
    auto reply = answer->get_future();
    // The application is held weakly, so a waiting message does not prolong its life.
    const bool posted = ui_.post([weak = std::weak_ptr<application>(app_), label,
                                  message = std::move(message), trusted, answer]() mutable {
      const auto app = weak.lock();
      if (!app) return;
      app->on_page_message(
          label, trusted, std::move(message), [answer](result<nlohmann::json> outcome) {
            if (outcome) {
              answer->set_value(page_reply{true, std::move(outcome.value()), {}});
            } else {
              answer->set_value(page_reply{false, nullptr, outcome.failure().text});
            }
          });
    });
    if (!posted) return ready_reply("the event loop is no longer running");
    return reply;
  }

  std::vector<nlohmann::json> page_messages(const std::string& label) override {
    drain();
    return ui_.page_messages(label);
  }

  headless_window_state window_state(const std::string& label) override {
    drain();
    return ui_.window_state(label);
  }

  void request_close(const std::string& label) override {
    ui_.post([this, label] { ui_.request_close(label); });
  }

  // Runs markers until one finds the queue empty, so work that the drained work posted in
  // turn (a listener hiding its window) has run too.
  void drain() override {
    // If A posts B, the first marker runs between them and finds B queued; the second runs after B
    // and finds nothing. Call it from outside the UI thread, which would otherwise wait for
    // itself. Work on other threads that has not posted yet is not waited for.
    for (int round = 0; round < 1000; ++round) {
      auto done = std::make_shared<std::promise<bool>>();
      auto finished = done->get_future();
      // The promise is moved into the marker, leaving no copy here: a dropped marker then breaks
      // the promise and wakes the wait below.
      if (!ui_.post([this, done = std::move(done)] { done->set_value(ui_.queue_empty()); })) return;
      try {
        if (finished.get()) return;
      } catch (const std::future_error&) {
        return;  // the loop stopped and dropped the marker
      }
    }
  }

 private:
  app_handle app_;
  headless_backend& ui_;
  std::thread loop_;
};

}  // namespace

result<std::unique_ptr<headless_app>> headless_start(framework_builder builder,
                                                     app_context context) {
  auto owned = std::make_unique<headless_backend>();
  // Taken before ownership moves to the builder; moving the unique_ptr leaves the object at the
  // same address.
  headless_backend& ui = *owned;
  auto started = ui.started();
  framework_builder_set_backend(builder, std::move(owned));
  auto assembled = assemble_application(std::move(builder), std::move(context));
  if (!assembled) return assembled.failure();
  std::shared_ptr<application> app = std::move(assembled.value());
  // The thread holds its own reference to the application until run returns. The result is
  // discarded because the first turn's outcome arrives through started.
  std::thread loop([app] { (void)app->run(); });
  status first = started.get();
  if (!first) {
    // A failed first turn has already stopped the loop, so the join ends; destroying a joinable
    // std::thread would terminate the process.
    loop.join();
    return first.failure();
  }
  return std::unique_ptr<headless_app>(
      std::make_unique<headless_app_impl>(std::move(app), ui, std::move(loop)));
}

}  // namespace fw
