#pragma once
// What every endpoint shares: the settings, the database behind one lock, and the in-memory
// registries (pending Google consents, transcription fixtures).

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "consent_registry.h"
#include "http_json.h"
#include "instant.h"
#include "options.h"
#include "sqlite.h"

namespace localbackend {

// What a test sees of an uploaded voice note.
struct received_upload {
  std::string name;
  std::string type;
  size_t size = 0;
};

class transcript_fixtures {
 public:
  void add(const std::string& sha256, const std::string& text);
  // The text registered for this audio, else the text given for any audio, if any.
  std::optional<std::string> find(const std::string& sha256);
  // A text for every audio without a fixture of its own (a recording differs per run); none
  // turns it off.
  void set_any_audio(std::optional<std::string> text);

  // The last uploads received, oldest first; kept in test mode only.
  void record(received_upload upload);
  std::vector<received_upload> uploads();

 private:
  static constexpr size_t kept_uploads = 100;
  std::mutex mutex_;
  std::map<std::string, std::string> texts_;
  std::optional<std::string> any_audio_;
  std::deque<received_upload> uploads_;
};

class backend_state {
 public:
  backend_state(options settings, connection db);

  // Runs `work` inside one transaction, committed when the reply is a success and rolled back
  // otherwise, so a refused request leaves nothing half-written. The reply is rendered before the
  // commit. A database failure, or a reply that cannot be rendered, answers 500.
  reply transact(const std::function<reply(connection&)>& work);

  const options& settings() const { return settings_; }
  millis access_token_lifetime() const { return access_token_ms_.load(); }
  void set_access_token_lifetime(millis lifetime) { access_token_ms_.store(lifetime); }

  consent_registry& consents() { return consents_; }
  transcript_fixtures& transcripts() { return transcripts_; }

  // The https origin of the consent pages, known once their port is bound.
  void set_consent_origin(std::string origin);
  std::string consent_origin() const;

  void log(std::string_view line);        // the access log; off with --quiet
  void log_error(std::string_view line);  // always written

 private:
  options settings_;
  std::mutex db_mutex_;
  connection db_;
  std::atomic<millis> access_token_ms_;
  consent_registry consents_;
  transcript_fixtures transcripts_;
  mutable std::mutex origin_mutex_;
  std::string consent_origin_;
  std::mutex log_mutex_;
};

}  // namespace localbackend
