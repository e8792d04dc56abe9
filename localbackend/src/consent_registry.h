#pragma once
// Pending Google consents (sign-in and calendar link), keyed by a single-use, high-entropy state.
// They live in memory only: a restart ends every pending consent.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "instant.h"

namespace localbackend {

enum class consent_kind { sign_in, calendar };
enum class consent_status { pending, approved, denied };

struct consent {
  consent_kind kind = consent_kind::sign_in;
  std::string user_id;  // the planner account asking for the calendar link; empty for a sign-in
  consent_status status = consent_status::pending;
  std::string account_name;  // the Google account chosen on the consent page
  std::string account_email;
  millis expires_at = 0;
};

constexpr millis consent_lifetime = 10 * minute_ms;

class consent_registry {
 public:
  std::string open(consent_kind kind, const std::string& user_id, millis now);
  // The live consent of a state; an unknown or expired state answers nothing.
  std::optional<consent> find(const std::string& state, millis now);
  // Records the decision on a pending consent; false when there is none to decide.
  bool decide(const std::string& state, bool approved, const std::string& account_name,
              const std::string& account_email, millis now);
  // Removes a decided consent and answers it, so it can be used only once.
  std::optional<consent> take_decided(const std::string& state, millis now);

 private:
  void prune(millis now);
  std::mutex mutex_;
  std::map<std::string, consent> consents_;
};

}  // namespace localbackend
