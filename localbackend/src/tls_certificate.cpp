/*
 * Answers the paths of a certificate and its private key, generating a self-signed pair with
 * OpenSSL when either file is missing. Generation runs in a fixed order: key, certificate fields,
 * extensions, signature, then the files. The small deleter structs tie OpenSSL objects and files
 * to unique_ptr, so each early error return releases what was made so far.
 */
#include "tls_certificate.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace localbackend {
namespace {

struct key_free {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct x509_free {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct extension_free {
  void operator()(X509_EXTENSION* ext) const { X509_EXTENSION_free(ext); }
};
struct file_close {
  void operator()(FILE* file) const { std::fclose(file); }
};

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool add_extension(X509* cert, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate stands as both issuer and subject, as it signs itself.
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, extension_free> ext(
      X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  // X509_add_ext stores a copy, so ext still frees its own; -1 appends at the end.
  return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// Opens a new file readable by its owner only.
std::unique_ptr<FILE, file_close> create_private(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "w");
  // Once fdopen succeeds the FILE owns the descriptor and fclose closes it; only on failure is it
  // closed by hand.
  if (!file) ::close(fd);
  return std::unique_ptr<FILE, file_close>(file);
}

}  // namespace

fw::result<certificate_files> ensure_consent_certificate(const std::string& data_dir) {
  certificate_files files{data_dir + "/consent-certificate.pem", data_dir + "/consent-key.pem"};
  // Both must exist, because a key and a certificate only work as a pair; if one is gone, both are
  // made anew.
  if (exists(files.certificate_path) && exists(files.key_path)) return files;

  std::unique_ptr<EVP_PKEY, key_free> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, x509_free> cert(X509_new());
  if (!key || !cert) return fw::error{"cannot make the consent certificate's key"};
  // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) return fw::error{"no random serial number"};
  // Clears the top bit, so the serial's DER encoding needs no leading zero byte and stays within
  // 16 bytes.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // Starts one minute in the past, so a client whose clock runs slightly behind does not find the
  // certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 825L * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Velunta local backend"), -1,
                             -1, 0);
  // Must follow the entries above, since the name is copied as it stands; an issuer equal to the
  // subject marks the certificate as self-issued.
  X509_set_issuer_name(cert.get(), name);
  // Signing comes last in this chain because the signature covers the fields and extensions; a
  // later change would invalidate it.
  if (!add_extension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1") ||
      !add_extension(cert.get(), NID_basic_constraints, "critical,CA:FALSE") ||
      !add_extension(cert.get(), NID_ext_key_usage, "serverAuth") ||
      X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
    return fw::error{"cannot sign the consent certificate"};
  }

  auto key_file = create_private(files.key_path);
  if (!key_file ||
      PEM_write_PrivateKey(key_file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    return fw::error{"cannot write " + files.key_path};
  }
  // Closes the key file, flushing its buffer, before the certificate is written.
  key_file.reset();
  std::unique_ptr<FILE, file_close> cert_file(std::fopen(files.certificate_path.c_str(), "w"));
  if (!cert_file || PEM_write_X509(cert_file.get(), cert.get()) != 1) {
    return fw::error{"cannot write " + files.certificate_path};
  }
  return files;
}

}  // namespace localbackend
