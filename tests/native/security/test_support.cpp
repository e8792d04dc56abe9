/*
 * Supplies what the updater tests need from outside the process: temporary files, child processes,
 * minisign signatures and an HTTPS server. Keys, signatures and the certificate come from the real
 * minisign and openssl programs through run(), and a failing tool becomes an exception. The server
 * answers on its own thread from a route table that tests may change while it runs, so a mutex
 * guards that table.
 */
#include "test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace test_support {

temp_folder::temp_folder() {
  // mkdtemp replaces the X characters in place, so the pattern must be a writable string, and
  // afterwards it holds the real path.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "velunta-security-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

temp_folder::~temp_folder() {
  // The error_code overload reports failure without throwing a filesystem error, which must not
  // leave a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

int run(const std::vector<std::string>& command) {
  // posix_spawnp takes non-const char pointers, so they point into this copy, which has to outlive
  // the call. The list must end with a null pointer.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // With stdin on /dev/null a tool that reads it gets end of file instead of waiting for input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  const int rc = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  // A child ended by a signal has no exit code, so it also gives -1, which callers testing for a
  // nonzero result treat as failure.
  if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string base64(const std::string& bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Three bytes become one 24-bit number, read out as four 6-bit indexes from the top down: "abc"
  // gives "YWJj".
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += alphabet[(v >> shift) & 63];
  }
  // One or two bytes are left over. The missing ones count as zero bits and "=" fills the group up
  // to four characters: "x" gives "eA==".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string minisign_keys::public_base64() const { return base64(read_file(public_file)); }

minisign_keys make_minisign_keys(const std::filesystem::path& folder, const std::string& name) {
  minisign_keys keys{folder / (name + ".pub"), folder / (name + ".key")};
  // -W makes a key without a password, so signing later needs no prompt, and -f overwrites an
  // earlier pair of the same name.
  if (run({"minisign", "-G", "-W", "-f", "-p", keys.public_file, "-s", keys.secret_file}) != 0) {
    throw std::runtime_error("minisign -G failed");
  }
  return keys;
}

std::string minisign_sign(const minisign_keys& keys, const std::string& bytes, bool legacy) {
  const auto folder = keys.secret_file.parent_path();
  // The counter gives each signed file a new name within the process, so repeated calls with one
  // key folder do not overwrite each other.
  static int counter = 0;
  const auto file = folder / ("signed-" + std::to_string(++counter));
  write_file(file, bytes);
  std::vector<std::string> command = {"minisign", "-S",          "-s", keys.secret_file,
                                      "-m",       file,          "-x", file.string() + ".minisig",
                                      "-t",       "release test"};
  if (legacy) command.push_back("-l");
  if (run(command) != 0) throw std::runtime_error("minisign -S failed");
  return base64(read_file(file.string() + ".minisig"));
}

https_server::https_server(const std::filesystem::path& folder) {
  const auto cert = folder / "server-cert.pem", key = folder / "server-key.pem";
  if (run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
           "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
           "subjectAltName=IP:127.0.0.1,DNS:localhost"}) != 0) {
    throw std::runtime_error("openssl req failed");
  }
  ca_file_ = cert.string();
  server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    // The route is copied out under the lock, so a test can replace it while this answer is still
    // being sent.
    route found;
    {
      std::lock_guard lock(mutex_);
      const auto at = routes_.find(request.path);
      if (at == routes_.end()) {
        response.status = 404;
        return;
      }
      found = at->second;
    }
    if (!found.chunked) {
      response.set_content(found.body, found.content_type);
      return;
    }
    // The provider owns a copy of the body because it outlives the local route. A body of 5,500
    // bytes goes out as five pieces of 1,000 and one of 500, and done() ends the answer.
    response.set_chunked_content_provider(
        found.content_type, [body = found.body](std::size_t offset, httplib::DataSink& sink) {
          const std::size_t piece = std::min<std::size_t>(1000, body.size() - offset);
          if (piece > 0) sink.write(body.data() + offset, piece);
          if (offset + piece >= body.size()) sink.done();
          return true;
        });
  });
  // Binding happens before the thread starts, so the port is known to url() and a bind failure can
  // be thrown from here. The wait below keeps a destructor from calling stop() before the server
  // is listening.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("could not bind the test HTTPS server");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

https_server::~https_server() {
  // stop() makes the listening call return. Joining before it would wait forever, and destroying a
  // joinable std::thread ends the program.
  server_->stop();
  thread_.join();
}

void https_server::serve(const std::string& path, std::string body, std::string content_type) {
  std::lock_guard lock(mutex_);
  // Serving a path again replaces its earlier answer, which lets a test change the feed between
  // two checks.
  routes_[path] = {std::move(body), std::move(content_type), false};
}

void https_server::serve_chunked(const std::string& path, std::string body) {
  std::lock_guard lock(mutex_);
  routes_[path] = {std::move(body), "application/octet-stream", true};
}

std::string https_server::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace test_support
