#pragma once
// Reading one message that a page posted over the bridge: {kind, name, args}.

#include <nlohmann/json.hpp>
#include <string>

#include "framework/result.h"

namespace fw {

enum class page_call_kind { command, operation };

struct page_call {
  page_call_kind kind = page_call_kind::command;
  std::string name;
  nlohmann::json args = nlohmann::json::object();
};

// Rejects anything that is not an object with a known kind, a non-empty name and (when
// present) an object of arguments, with a text that says what is wrong. The name and the
// arguments are moved out of `message`.
result<page_call> read_page_message(nlohmann::json message);

// The texts a page's call is rejected with when the framework itself refuses it.
std::string command_not_found_text(const std::string& name);
std::string operation_not_found_text(const std::string& name);
std::string operation_refused_text(const std::string& name, const std::string& window);
std::string untrusted_sender_text();
std::string no_answer_text(const std::string& name);

}  // namespace fw
