#include "single_instance.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace fw {
namespace {

// How long a start waits for the lock of a program that is ending: such a program lets the web
// engine write to disk for up to 5 s before it is gone.
constexpr auto ending_wait = std::chrono::seconds(8);
constexpr auto lock_poll = std::chrono::milliseconds(50);
// A program that ends while it is asked to show itself does not answer; the bus is asked again.
constexpr int hand_over_tries = 3;
constexpr int hand_over_timeout_ms = 10'000;

// The lock file, open; -1 when the data folder cannot hold one (a read-only disk must not keep
// the program from starting: then the bus alone keeps a second start off the profile).
int open_lock(const std::string& data_dir) {
  if (g_mkdir_with_parents(data_dir.c_str(), 0700) != 0) return -1;
  const std::string path = data_dir + "/instance.lock";
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// True when this process holds the lock now (or there is none to hold).
bool try_lock(int lock) { return lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) == 0; }

// The application registered under the identifier: it owns the identifier on the bus unless
// g_application_get_is_remote says that another process does; without a session bus it owns
// nothing and is not remote. Null when the bus refused the registration.
gobject_ptr<GApplication> register_on_bus(const std::string& identifier) {
  gobject_ptr<GApplication> application(
      g_application_new(identifier.c_str(), static_cast<GApplicationFlags>(0)));
  GError* failure = nullptr;
  if (!g_application_register(application.get(), nullptr, &failure)) {
    std::fprintf(stderr, "could not register %s on the session bus: %s\n", identifier.c_str(),
                 failure->message);
    g_error_free(failure);
    return nullptr;
  }
  return application;
}

// The object path under which an application of that identifier answers on the bus.
std::string object_path(const std::string& identifier) {
  std::string path = "/" + identifier;
  std::replace(path.begin(), path.end(), '.', '/');
  std::replace(path.begin(), path.end(), '-', '_');
  return path;
}

// Asks the identifier's owner to show itself and waits for its answer; false when it gave none
// (it ended meanwhile, or there is no bus).
bool hand_over(const std::string& identifier) {
  gobject_ptr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus) return false;
  GVariant* answer = g_dbus_connection_call_sync(
      bus.get(), identifier.c_str(), object_path(identifier).c_str(), "org.freedesktop.Application",
      "Activate",
      g_variant_new("(@a{sv})", g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)), nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, hand_over_timeout_ms, nullptr, nullptr);
  if (answer == nullptr) return false;
  g_variant_unref(answer);
  return true;
}

void on_activate(GApplication*, gpointer activated) {
  (*static_cast<std::function<void()>*>(activated))();
}

}  // namespace

single_instance::single_instance(int lock, std::function<void()> activated)
    : lock_(lock), activated_(std::make_unique<std::function<void()>>(std::move(activated))) {}

single_instance::~single_instance() {
  application_.reset();
  if (lock_ >= 0) ::close(lock_);
}

result<std::unique_ptr<single_instance>> single_instance::claim(const std::string& identifier,
                                                                const std::string& data_dir,
                                                                std::function<void()> activated) {
  std::unique_ptr<single_instance> claimed(
      new single_instance(open_lock(data_dir), std::move(activated)));
  if (!try_lock(claimed->lock_)) {
    for (int tries = 0; tries < hand_over_tries; ++tries) {
      auto application = register_on_bus(identifier);
      if (!application) break;
      if (!g_application_get_is_remote(application.get())) {
        // No one answers for the profile: the program that holds it is ending (or there is no
        // bus to reach it by).
        claimed->take_identity(std::move(application));
        break;
      }
      if (hand_over(identifier)) return std::unique_ptr<single_instance>{};
    }
    const auto deadline = std::chrono::steady_clock::now() + ending_wait;
    while (!try_lock(claimed->lock_)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        return error{"another program of this user runs on " + data_dir +
                     " and neither answers nor ends"};
      }
      std::this_thread::sleep_for(lock_poll);
    }
  }
  if (!claimed->application_) {
    // When another process owns the identifier here, it runs on another profile (its lock is not
    // ours): this program runs without the identifier then.
    auto application = register_on_bus(identifier);
    if (application && !g_application_get_is_remote(application.get())) {
      claimed->take_identity(std::move(application));
    }
  }
  return claimed;
}

void single_instance::take_identity(gobject_ptr<GApplication> application) {
  g_signal_connect(application.get(), "activate", G_CALLBACK(on_activate), activated_.get());
  application_ = std::move(application);
}

void single_instance::release_identity() {
  if (!application_) return;
  g_signal_handlers_disconnect_by_data(application_.get(), activated_.get());
  if (GDBusConnection* bus = g_application_get_dbus_connection(application_.get())) {
    GVariant* answer = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
        g_variant_new("(s)", g_application_get_application_id(application_.get())),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, hand_over_timeout_ms, nullptr, nullptr);
    if (answer != nullptr) g_variant_unref(answer);
  }
  application_.reset();
}

}  // namespace fw
