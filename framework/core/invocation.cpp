/*
 * Carries a page's call to its one answer and reads the call's arguments. A reply channel holds
 * the sink until the first answer takes it out; a channel destroyed or overwritten while still
 * holding it sends a "gave no answer" error, so the caller still hears back. The argument readers
 * share one lookup and return errors that name the argument and the command.
 */
#include "framework/invocation.h"

#include <utility>

#include "framework/json_describe.h"
#include "page_message.h"

namespace fw {

reply_channel::reply_channel(sink deliver) : deliver_(std::move(deliver)) {}

reply_channel::reply_channel(reply_channel&& other) noexcept
    : deliver_(std::exchange(other.deliver_, nullptr)), command_(std::move(other.command_)) {}

// The call this channel was holding is failed first, as its sink is about to be replaced. Without
// the self-check, assigning a channel to itself would fail its own pending call.
reply_channel& reply_channel::operator=(reply_channel&& other) noexcept {
  if (this != &other) {
    if (deliver_) deliver_(error{no_answer_text(command_)});
    deliver_ = std::exchange(other.deliver_, nullptr);
    command_ = std::move(other.command_);
  }
  return *this;
}

reply_channel::~reply_channel() {
  if (deliver_) deliver_(error{no_answer_text(command_)});
}

void reply_channel::answer(result<nlohmann::json> outcome) {
  if (!deliver_) return;
  // Emptied before the sink runs, so a second answer, even one made from inside the sink, does
  // nothing.
  auto deliver = std::exchange(deliver_, nullptr);
  deliver(std::move(outcome));
}

bool reply_channel::answered() const { return !deliver_; }

void framework_reply(invocation& call, result<nlohmann::json> outcome) {
  call.reply.answer(std::move(outcome));
}

const app_handle& framework_arg_app_handle(const invocation& call) { return call.app; }

namespace {

error wrong_form(const invocation& call, std::string_view key, const std::string& reading) {
  return error{"invalid argument `" + std::string(key) + "` for command `" + call.name +
               "`: " + reading};
}

}  // namespace

// The pointer leads into call.args and is valid only while those stay unchanged. A key holding
// null counts as present, so the typed readers report a wrong type rather than a missing argument.
result<const nlohmann::json*> framework_arg_lookup(const invocation& call, std::string_view key) {
  if (call.args.is_object()) {
    const auto found = call.args.find(key);
    if (found != call.args.end()) return &*found;
  }
  return error{"missing argument `" + std::string(key) + "` for command `" + call.name + "`"};
}

result<std::string> framework_arg_string(const invocation& call, std::string_view key) {
  auto value = framework_arg_lookup(call, key);
  if (!value) return value.failure();
  const nlohmann::json& found = *value.value();
  if (!found.is_string()) {
    return wrong_form(call, key,
                      "invalid type: " + json_found_description(found) + ", expected a string");
  }
  return found.get<std::string>();
}

result<double> framework_arg_f64(const invocation& call, std::string_view key) {
  auto value = framework_arg_lookup(call, key);
  if (!value) return value.failure();
  const nlohmann::json& found = *value.value();
  // Integers pass as well, so 3 reads as 3.0, but the string "3" is refused.
  if (!found.is_number()) {
    return wrong_form(call, key,
                      "invalid type: " + json_found_description(found) + ", expected f64");
  }
  return found.get<double>();
}

}  // namespace fw
