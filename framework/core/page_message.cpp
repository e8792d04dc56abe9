/*
 * Validates a posted bridge message field by field and turns it into a typed call, stopping at the
 * first field that is wrong; keys other than the three it reads are ignored. It also words the
 * refusals that a page's call can receive.
 */
#include "page_message.h"

namespace fw {
namespace {

error malformed(const std::string& what) { return error{"malformed bridge message: " + what}; }

}  // namespace

result<page_call> read_page_message(nlohmann::json message) {
  if (!message.is_object()) return malformed("expected an object");
  page_call call;
  const auto kind = message.find("kind");
  // The order matters: a missing key gives end(), which must not be dereferenced, so the type and
  // value are tested only after it.
  if (kind == message.end() || !kind->is_string() || (*kind != "command" && *kind != "operation")) {
    return malformed("`kind` must be \"command\" or \"operation\"");
  }
  call.kind = *kind == "command" ? page_call_kind::command : page_call_kind::operation;
  const auto name = message.find("name");
  if (name == message.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    return malformed("`name` must be a non-empty string");
  }
  call.name = std::move(name->get_ref<std::string&>());
  const auto args = message.find("args");
  // Without `args` the call keeps the empty object it was built with; an explicit null is
  // rejected, as it is not an object.
  if (args != message.end()) {
    if (!args->is_object()) return malformed("`args` must be an object");
    call.args = std::move(*args);
  }
  return call;
}

std::string command_not_found_text(const std::string& name) {
  return "command " + name + " not found";
}

std::string operation_not_found_text(const std::string& name) {
  return "operation " + name + " not found";
}

std::string operation_refused_text(const std::string& name, const std::string& window) {
  return "operation " + name + " is not allowed in the window `" + window + "`";
}

std::string untrusted_sender_text() {
  return "bridge message refused: only the main frame of a page from the asset origin may call "
         "the shell";
}

std::string no_answer_text(const std::string& name) {
  return "command " + name + " gave no answer";
}

}  // namespace fw
