// The sign-in file protected through a real Secret Service (a private keyring per test).

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "session/auth_file.h"
#include "session_test_support.h"

namespace velunta::session {
namespace {

using testing_support::read_file;
using testing_support::write_file;

const AuthData sample{"tok-secret", "ref-secret", {"u-1", "Ana Ñ", "ana@example.com"}};

class auth_file_with_keyring : public testing::Test {
 protected:
  testing_support::temp_folder scratch;
  auth_file_location file{scratch.path() / "data" / "com.mirabex.dev" / "auth_data.json",
                          "com.mirabex.dev"};

  mode_t mode_of(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
  }
};

TEST_F(auth_file_with_keyring, first_save_creates_a_private_folder_and_a_sealed_file) {
  ASSERT_TRUE(save_auth_data(file, sample));
  EXPECT_EQ(mode_of(file.path.parent_path()), 0700u);
  EXPECT_EQ(mode_of(file.path), 0600u);
  const std::string content = read_file(file.path);
  EXPECT_EQ(content.find("tok-secret"), std::string::npos);
  EXPECT_EQ(content.find("ref-secret"), std::string::npos);

  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  ASSERT_TRUE(loaded.value().has_value());
  EXPECT_EQ(*loaded.value(), sample);
}

TEST_F(auth_file_with_keyring, a_plain_record_is_rewritten_protected_at_the_next_save) {
  write_file(
      file.path,
      R"({"token":"old","refresh_token":"ref-secret","user":{"id":"u-1","name":"Ana Ñ","email":"ana@example.com"},"extra":1})");
  auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  AuthData record = *loaded.value();
  record.token = "tok-secret";
  ASSERT_TRUE(save_auth_data(file, record));
  EXPECT_EQ(read_file(file.path).find("ref-secret"), std::string::npos);
  loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  EXPECT_EQ(*loaded.value(), sample);
}

TEST_F(auth_file_with_keyring, a_save_over_a_longer_file_leaves_nothing_of_it) {
  write_file(file.path, "[\"" + std::string(10000, 'x') + "\",\"r\",[\"i\",\"n\",\"e\"]]");
  ASSERT_TRUE(save_auth_data(file, sample));
  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  EXPECT_EQ(*loaded.value(), sample);
  EXPECT_LT(read_file(file.path).size(), 200u);
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.path.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(auth_file_with_keyring, a_tampered_file_fails_to_open) {
  ASSERT_TRUE(save_auth_data(file, sample));
  std::string content = read_file(file.path);
  content[content.size() - 1] ^= 0x01;
  write_file(file.path, content);
  const auto loaded = load_auth_data(file);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.failure().text,
            "Failed to unprotect auth data: the protected content does not open with this "
            "user's key");
}

TEST_F(auth_file_with_keyring, one_key_serves_every_save) {
  ASSERT_TRUE(save_auth_data(file, sample));
  const std::string first = read_file(file.path);
  ASSERT_TRUE(save_auth_data(file, sample));
  EXPECT_NE(read_file(file.path), first) << "each save seals with a fresh nonce";
  const auto loaded = load_auth_data(file);
  ASSERT_TRUE(loaded) << loaded.failure().text;
  EXPECT_EQ(*loaded.value(), sample);
}

// A saver started on `file` that waits for the word to go (see save_on_signal.cpp).
struct waiting_saver {
  pid_t pid = -1;
  int go = -1;  // written to, to let it save
};

waiting_saver start_saver(const auth_file_location& file) {
  int ready[2];
  int go[2];
  if (::pipe(ready) != 0 || ::pipe(go) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(go[0], STDIN_FILENO);
    ::dup2(ready[1], STDOUT_FILENO);
    ::execl(SAVE_ON_SIGNAL, SAVE_ON_SIGNAL, file.path.c_str(), file.application.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  ::close(go[0]);
  char told = 0;
  const bool is_ready = pid > 0 && ::read(ready[0], &told, 1) == 1;
  ::close(ready[0]);
  if (!is_ready) {
    ::close(go[1]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return {};
  }
  return {pid, go[1]};
}

void let_save(const waiting_saver& saver) {
  ASSERT_EQ(::write(saver.go, "!", 1), 1);
  ::close(saver.go);
}

void expect_success(const waiting_saver& saver) {
  int status = 0;
  ASSERT_EQ(::waitpid(saver.pid, &status, 0), saver.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
}

// The process that owns the Secret Service's name on this test's session bus.
pid_t secret_service_pid() {
  GError* failure = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  if (!bus) {
    g_error_free(failure);
    return -1;
  }
  GVariant* answer = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "GetConnectionUnixProcessID", g_variant_new("(s)", "org.freedesktop.secrets"),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &failure);
  g_object_unref(bus);
  if (!answer) {
    g_error_free(failure);
    return -1;
  }
  guint32 pid = 0;
  g_variant_get(answer, "(u)", &pid);
  g_variant_unref(answer);
  return static_cast<pid_t>(pid);
}

// Stops a process for as long as it lives, and lets it go on however the test ends.
class paused_process {
 public:
  explicit paused_process(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
  paused_process(const paused_process&) = delete;
  paused_process& operator=(const paused_process&) = delete;
  ~paused_process() { ::kill(pid_, SIGCONT); }

 private:
  pid_t pid_;
};

// Two planners start together: the late one asks for the key and finds none, and is held up
// before it stores one of its own, while the early one creates the key and seals with it. Once
// the late one goes on, both files open with the key that is kept.
TEST_F(auth_file_with_keyring, planners_starting_together_agree_on_one_key) {
  const pid_t secret_service = secret_service_pid();
  ASSERT_GT(secret_service, 0);
  const std::string application = "com.mirabex.race";
  const auth_file_location early_file{scratch.path() / "early" / "auth_data.json", application};
  const auth_file_location late_file{scratch.path() / "late" / "auth_data.json", application};
  const waiting_saver early = start_saver(early_file);
  const waiting_saver late = start_saver(late_file);
  ASSERT_GT(early.pid, 0);
  ASSERT_GT(late.pid, 0);
  {
    // With the Secret Service stopped, the late planner's question waits for it; stopping the
    // planner then keeps it from going on once the answer (no key yet) comes.
    const paused_process held_service(secret_service);
    let_save(late);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(late.pid, SIGSTOP);
    int status = 0;
    ASSERT_EQ(::waitpid(late.pid, &status, WUNTRACED), late.pid);
    ASSERT_TRUE(WIFSTOPPED(status));
  }
  {
    const paused_process held_late(late.pid);
    let_save(early);
    expect_success(early);
  }
  expect_success(late);

  for (const auto& saved : {early_file, late_file}) {
    const auto loaded = load_auth_data(saved);
    ASSERT_TRUE(loaded) << saved.path << ": " << loaded.failure().text;
    EXPECT_TRUE(loaded.value().has_value());
  }
}

TEST_F(auth_file_with_keyring, a_key_that_cannot_be_created_alone_is_not_created) {
  // Something else stands where the creation's lock file goes.
  const std::string application = "com.mirabex.unlockable";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  const auto blocker = std::filesystem::path(runtime) / (application + ".key-lock");
  std::filesystem::create_directories(blocker / "inside");
  const auth_file_location unlockable{file.path, application};
  const auto saved = save_auth_data(unlockable, sample);
  std::filesystem::remove_all(blocker);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.failure().text,
            "Failed to protect auth data: could not lock the creation of the sign-in file key: "
            "Is a directory");
  EXPECT_FALSE(std::filesystem::exists(file.path));
}

}  // namespace
}  // namespace velunta::session
