// The sign-in cache and its broken-lock state.

#include "session/auth_state.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "session_test_support.h"

namespace velunta::session {
namespace {

TEST(auth_state, starts_empty_and_keeps_what_is_put_in) {
  AuthState state;
  {
    // The block ends this holder's life before the same thread calls lock() again.
    auto held = state.lock();
    EXPECT_FALSE(held.broken());
    EXPECT_FALSE(held.record().has_value());
    held.record() = AuthData{"t", "r", {"i", "n", "e"}};
  }
  auto held = state.lock();
  ASSERT_TRUE(held.record().has_value());
  EXPECT_EQ(held.record()->token, "t");
}

TEST(auth_state, an_exception_escaping_the_holder_breaks_it_for_good) {
  AuthState state;
  { auto held = state.lock(); }  // an ordinary holder breaks nothing
  testing_support::break_lock(state);
  // The second round shows that taking and normally releasing a broken lock does not mend it.
  for (int i = 0; i < 2; ++i) {
    auto held = state.lock();
    EXPECT_TRUE(held.broken());
  }
}

TEST(auth_state, an_exception_caught_inside_the_holder_does_not_break_it) {
  AuthState state;
  {
    auto held = state.lock();
    // The exception starts and ends within the holder's life, so the holder is destroyed with no
    // unwinding under way.
    try {
      throw std::runtime_error("handled");
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_FALSE(state.lock().broken());
}

TEST(auth_state, a_holder_taken_while_unwinding_breaks_only_if_it_is_left_by_an_exception) {
  AuthState state;
  struct takes_lock_while_unwinding {
    AuthState& state;
    // Runs while the outer exception is already unwinding. Asking merely whether an exception is
    // in flight would break the lock here; the holder must tell whether one began after it was
    // taken.
    ~takes_lock_while_unwinding() { auto held = state.lock(); }
  };
  try {
    takes_lock_while_unwinding during{state};
    throw std::runtime_error("unrelated failure");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(state.lock().broken());
}

TEST(auth_state, a_broken_lock_is_released_like_a_sound_one) {
  AuthState state;
  testing_support::break_lock(state);
  // Locks from another thread, so a lock still held after breaking would show as a result not
  // ready within five seconds.
  auto other = std::async(std::launch::async, [&] { return state.lock().broken(); });
  ASSERT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(other.get());
}

}  // namespace
}  // namespace velunta::session
