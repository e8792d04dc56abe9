/*
 * Carries either a value or an error text in one return value, which callers test with ok() or the
 * bool conversion before reading the side that is set.
 */
#pragma once
// Errors as values: a command either answers a value or fails with a text.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace fw {

struct error {
  std::string text;
};

template <class T>
class [[nodiscard]] result {
 public:
  // Both constructors are implicit, so a function can return a plain value or an error{...}
  // directly.
  result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  result(error failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  // Throws std::bad_variant_access on a success, just as value() does on a failure.
  const error& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, error> state_;
};

template <>
class [[nodiscard]] result<void> {
 public:
  result() = default;
  result(error failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Valid only after ok() returned false: an empty optional is not checked here.
  const error& failure() const { return *failure_; }

 private:
  std::optional<error> failure_;
};

using status = result<void>;

}  // namespace fw
