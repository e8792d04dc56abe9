/*
 * Keeps consents in memory under a random state token, from opening to collection. An entry is
 * added by open, settled once by decide, and handed over and removed by take_decided. The public
 * methods take the lock and prune before they touch the map, so an expired entry is not found even
 * if nothing removed it earlier.
 */
#include "consent_registry.h"

#include "crypto.h"

namespace localbackend {

// The caller must hold mutex_. The iterator continues from what erase returns, since the erased
// one is no longer valid.
void consent_registry::prune(millis now) {
  for (auto it = consents_.begin(); it != consents_.end();) {
    it = it->second.expires_at <= now ? consents_.erase(it) : std::next(it);
  }
}

std::string consent_registry::open(consent_kind kind, const std::string& user_id, millis now) {
  const std::lock_guard lock(mutex_);
  prune(now);
  std::string state = random_token();
  consent entry;
  entry.kind = kind;
  entry.user_id = user_id;
  entry.expires_at = now + consent_lifetime;
  consents_.emplace(state, std::move(entry));
  return state;
}

std::optional<consent> consent_registry::find(const std::string& state, millis now) {
  const std::lock_guard lock(mutex_);
  prune(now);
  const auto it = consents_.find(state);
  if (it == consents_.end()) return std::nullopt;
  // Returns a copy, which stays usable after the lock is released but does not follow later
  // decisions.
  return it->second;
}

bool consent_registry::decide(const std::string& state, bool approved,
                              const std::string& account_name, const std::string& account_email,
                              millis now) {
  const std::lock_guard lock(mutex_);
  prune(now);
  const auto it = consents_.find(state);
  // The first decision is final: a second one for the same state gets false and changes nothing.
  if (it == consents_.end() || it->second.status != consent_status::pending) return false;
  it->second.status = approved ? consent_status::approved : consent_status::denied;
  it->second.account_name = account_name;
  it->second.account_email = account_email;
  return true;
}

std::optional<consent> consent_registry::take_decided(const std::string& state, millis now) {
  const std::lock_guard lock(mutex_);
  prune(now);
  const auto it = consents_.find(state);
  // A pending entry is left in place, so the caller can ask again later.
  if (it == consents_.end() || it->second.status == consent_status::pending) return std::nullopt;
  // Moved out before the erase destroys the entry; a second call with this state finds nothing.
  consent taken = std::move(it->second);
  consents_.erase(it);
  return taken;
}

}  // namespace localbackend
