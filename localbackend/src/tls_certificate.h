#pragma once
// The consent pages' self-signed certificate, made once in the data folder and kept there.

#include <string>

#include "framework/result.h"

namespace localbackend {

struct certificate_files {
  std::string certificate_path;
  std::string key_path;
};

// Makes a P-256 key and a certificate for localhost and 127.0.0.1 when the files are missing.
fw::result<certificate_files> ensure_consent_certificate(const std::string& data_dir);

}  // namespace localbackend
