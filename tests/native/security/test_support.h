#pragma once
// Helpers shared by the updater tests: a private temporary folder, running tools without a
// shell, per-run minisign keys and a local HTTPS server with its own certificate.

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class temp_folder {
 public:
  temp_folder();
  ~temp_folder();
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs a program found on PATH with these arguments; its exit code, or -1 when it did not run.
int run(const std::vector<std::string>& command);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string base64(const std::string& bytes);

// A minisign key pair made by the minisign tool, without a password.
struct minisign_keys {
  std::filesystem::path public_file, secret_file;
  std::string public_base64() const;  // the whole public-key file, Base64
};
minisign_keys make_minisign_keys(const std::filesystem::path& folder, const std::string& name);

// The Base64 of the signature file the minisign tool writes for `bytes`.
// `legacy`: sign the bytes themselves instead of their BLAKE2b-512 digest.
std::string minisign_sign(const minisign_keys& keys, const std::string& bytes, bool legacy = false);

// An HTTPS server on 127.0.0.1 with a certificate made for this run. Paths answer the bytes
// set for them; anything else is 404.
class https_server {
 public:
  explicit https_server(const std::filesystem::path& folder);
  ~https_server();
  void serve(const std::string& path, std::string body, std::string content_type);
  // Sent in chunks without a Content-Length.
  void serve_chunked(const std::string& path, std::string body);
  std::string url(const std::string& path) const;
  const std::string& ca_file() const { return ca_file_; }

 private:
  struct route {
    std::string body, content_type;
    bool chunked = false;
  };
  std::string ca_file_;
  std::mutex mutex_;
  std::map<std::string, route> routes_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace test_support
