#pragma once
// Invocations: one page call of a system command or a framework operation, its one answer, and
// the readers of its arguments.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/app_handle.h"
#include "framework/result.h"

namespace fw {

// Answers the page's call exactly once. If it is destroyed unanswered, the call is rejected with
// a text saying that the command gave no answer, so a call is never left pending.
class reply_channel {
 public:
  using sink = std::function<void(result<nlohmann::json>)>;
  explicit reply_channel(sink deliver);
  reply_channel(reply_channel&&) noexcept;
  reply_channel& operator=(reply_channel&&) noexcept;
  reply_channel(const reply_channel&) = delete;
  reply_channel& operator=(const reply_channel&) = delete;
  ~reply_channel();
  void answer(result<nlohmann::json> outcome);  // second and later calls are ignored
  bool answered() const;

 private:
  sink deliver_;
  std::string command_;
  friend class application;
  friend struct invocation;
};

struct invocation {
  std::string name;     // command name, or "<module>.<operation>" for a framework operation
  nlohmann::json args;  // always a JSON object
  std::string window;   // label of the calling window
  app_handle app;       // framework_arg_app_handle
  reply_channel reply;
};

// Success: a JSON value (nullptr for "nothing"); failure: the error text the page's call is
// rejected with.
void framework_reply(invocation& call, result<nlohmann::json> outcome);

// The application handle every command receives (never fails).
const app_handle& framework_arg_app_handle(const invocation& call);

// Argument readers, by camelCase key. Missing key:
//   "missing argument `{key}` for command `{command}`"
// wrong form:
//   "invalid argument `{key}` for command `{command}`: {reading error}"
// where a primitive reading error reads "invalid type: {found}, expected a string" (or "f64").
result<const nlohmann::json*> framework_arg_lookup(const invocation& call, std::string_view key);
result<std::string> framework_arg_string(const invocation& call, std::string_view key);
result<double> framework_arg_f64(const invocation& call, std::string_view key);

// Reads a record argument with `reader` (a record reading rule); its error text becomes the
// reading error of the wrong-form text above.
template <class Record, class Reader>
result<Record> framework_arg_record(const invocation& call, std::string_view key, Reader reader) {
  auto value = framework_arg_lookup(call, key);
  if (!value) return value.failure();
  result<Record> read = reader(*value.value());
  if (!read) {
    return error{"invalid argument `" + std::string(key) + "` for command `" + call.name +
                 "`: " + read.failure().text};
  }
  return read;
}

// The system's one command handler. It takes the call (moves it away, and will answer it) and
// says true, or leaves it untouched and says false when the name is not one of its commands;
// the framework then rejects the call as not found.
using command_handler = std::function<bool(invocation&& call)>;

}  // namespace fw
