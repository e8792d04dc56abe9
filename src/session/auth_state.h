#pragma once
// The process-wide sign-in cache: one mutex over an optional session record. The lock is held
// only to copy a record in or out, or to test or empty it; never across file or network work.

#include <exception>
#include <mutex>
#include <optional>

#include "session/auth_records.h"

namespace velunta::session {

class AuthState {
 public:
  // Holds the lock. If an exception leaves the holder's scope while the lock is held, the
  // state is marked broken for good; later holders still get the lock but see broken().
  class guard {
   public:
    guard(const guard&) = delete;
    guard& operator=(const guard&) = delete;
    ~guard() {
      if (std::uncaught_exceptions() > exceptions_at_entry_) owner_.broken_ = true;
    }

    bool broken() const { return broken_at_entry_; }
    std::optional<AuthData>& record() { return owner_.record_; }

   private:
    friend class AuthState;
    explicit guard(AuthState& owner)
        : lock_(owner.mutex_),
          owner_(owner),
          exceptions_at_entry_(std::uncaught_exceptions()),
          broken_at_entry_(owner.broken_) {}

    std::unique_lock<std::mutex> lock_;
    AuthState& owner_;
    int exceptions_at_entry_;
    bool broken_at_entry_;
  };

  guard lock() { return guard(*this); }

 private:
  std::mutex mutex_;
  std::optional<AuthData> record_;  // guarded by mutex_
  bool broken_ = false;             // guarded by mutex_
};

}  // namespace velunta::session
