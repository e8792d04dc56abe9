#include "data_protection.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sodium.h>
#include <sys/file.h>

#include <array>
#include <cerrno>
#include <memory>
#include <system_error>

#include "framework/io/descriptor.h"

namespace velunta::session {
namespace {

// The sealed form: this header, the nonce, then the ciphertext with its tag. The header is also
// the additional data, so it cannot be changed without the seal failing.
constexpr std::string_view sealed_header = "VLTSEAL1";
constexpr std::size_t nonce_size = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t key_size = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t tag_size = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const SecretSchema* key_schema() {
  static const SecretSchema schema = {
      "app.velunta.SignInFileKey",
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// Key bytes that are wiped when they go.
struct secret_key {
  std::array<unsigned char, key_size> bytes{};
  secret_key() = default;
  secret_key(const secret_key&) = delete;
  secret_key& operator=(const secret_key&) = delete;
  ~secret_key() { sodium_memzero(bytes.data(), bytes.size()); }
};

struct glib_error_free {
  void operator()(GError* e) const { g_error_free(e); }
};
using glib_error = std::unique_ptr<GError, glib_error_free>;

struct secret_text_free {
  void operator()(gchar* text) const { secret_password_free(text); }
};
using secret_text = std::unique_ptr<gchar, secret_text_free>;

fw::status ready() {
  if (sodium_init() < 0) return fw::error{"the cryptography library could not start"};
  return {};
}

std::string describe(const GError* e) { return e ? e->message : "unknown Secret Service error"; }

// The stored key, if there is one. An unreachable Secret Service is an error.
fw::result<bool> lookup_key(std::string_view application, secret_key& key) {
  const std::string name(application);
  GError* raw_error = nullptr;
  secret_text stored(secret_password_lookup_sync(key_schema(), nullptr, &raw_error, "application",
                                                 name.c_str(), nullptr));
  glib_error failure(raw_error);
  if (failure) return fw::error{describe(failure.get())};
  if (!stored) return false;
  const std::string_view hex(stored.get());
  std::size_t length = 0;
  if (hex.size() != key_size * 2 ||
      sodium_hex2bin(key.bytes.data(), key.bytes.size(), hex.data(), hex.size(), nullptr, &length,
                     nullptr) != 0 ||
      length != key_size) {
    return fw::error{"the sign-in file key in the Secret Service is malformed"};
  }
  return true;
}

fw::status store_new_key(std::string_view application) {
  secret_key fresh;
  randombytes_buf(fresh.bytes.data(), fresh.bytes.size());
  std::array<char, key_size * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), fresh.bytes.data(), fresh.bytes.size());
  const std::string name(application);
  GError* raw_error = nullptr;
  const gboolean stored = secret_password_store_sync(
      key_schema(), SECRET_COLLECTION_DEFAULT, "Velunta sign-in file key", hex.data(), nullptr,
      &raw_error, "application", name.c_str(), nullptr);
  sodium_memzero(hex.data(), hex.size());
  glib_error failure(raw_error);
  if (!stored) return fw::error{describe(failure.get())};
  return {};
}

// Held by the one process that may create the key: an exclusive lock on a file of this user's
// runtime folder, named after the application, released when the descriptor closes.
fw::result<fw::descriptor> hold_key_creation_lock(std::string_view application) {
  const char* folder = g_get_user_runtime_dir();  // falls back to the user's cache folder
  auto failed = [](int code) {
    return fw::error{"could not lock the creation of the sign-in file key: " +
                     std::error_code(code, std::generic_category()).message()};
  };
  if (g_mkdir_with_parents(folder, 0700) != 0) return failed(errno);
  const std::string path = std::string(folder) + "/" + std::string(application) + ".key-lock";
  fw::descriptor lock(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (lock.get() < 0) return failed(errno);
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return failed(errno);
  }
  return lock;
}

// A store replaces whatever item has the same attributes, so two processes that each found no
// key and stored one would each seal with its own, and all but the last would write a file that
// no kept key opens. Creation is therefore one process at a time, and looks again once
// it may: a process that waited finds the key the one before it stored.
fw::status create_key_once(std::string_view application, secret_key& key) {
  auto lock = hold_key_creation_lock(application);
  if (!lock) return lock.failure();
  auto found = lookup_key(application, key);
  if (!found) return found.failure();
  if (found.value()) return {};
  if (fw::status stored = store_new_key(application); !stored) return stored;
  // Read back what the Secret Service holds: the key is used only once it is kept.
  found = lookup_key(application, key);
  if (!found) return found.failure();
  if (!found.value()) return fw::error{"the Secret Service did not keep the sign-in file key"};
  return {};
}

}  // namespace

bool is_protected(std::string_view content) { return content.starts_with(sealed_header); }

fw::result<std::string> protect_for_user(std::string_view application, std::string_view plain) {
  if (fw::status started = ready(); !started) return started.failure();
  secret_key key;
  auto found = lookup_key(application, key);
  if (!found) return found.failure();
  if (!found.value()) {
    if (fw::status created = create_key_once(application, key); !created) {
      return created.failure();
    }
  }

  std::string sealed(sealed_header);
  sealed.resize(sealed_header.size() + nonce_size + plain.size() + tag_size);
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + sealed_header.size());
  randombytes_buf(nonce, nonce_size);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      nonce + nonce_size, &written, reinterpret_cast<const unsigned char*>(plain.data()),
      plain.size(), reinterpret_cast<const unsigned char*>(sealed_header.data()),
      sealed_header.size(), nullptr, nonce, key.bytes.data());
  sealed.resize(sealed_header.size() + nonce_size + written);
  return sealed;
}

fw::result<std::string> unprotect_for_user(std::string_view application, std::string_view sealed) {
  if (fw::status started = ready(); !started) return started.failure();
  if (!is_protected(sealed) || sealed.size() < sealed_header.size() + nonce_size + tag_size) {
    return fw::error{"the protected content is cut short"};
  }
  secret_key key;
  auto found = lookup_key(application, key);
  if (!found) return found.failure();
  if (!found.value()) return fw::error{"no sign-in file key in the Secret Service"};

  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + sealed_header.size());
  const auto* cipher = nonce + nonce_size;
  const std::size_t cipher_size = sealed.size() - sealed_header.size() - nonce_size;
  std::string plain(cipher_size - tag_size, '\0');
  unsigned long long length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, cipher, cipher_size,
          reinterpret_cast<const unsigned char*>(sealed_header.data()), sealed_header.size(), nonce,
          key.bytes.data()) != 0) {
    return fw::error{"the protected content does not open with this user's key"};
  }
  plain.resize(length);
  return plain;
}

}  // namespace velunta::session
