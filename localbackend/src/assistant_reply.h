#pragma once
// The assistant's answer to one user message: its text, the drafts it proposes and at most three
// suggested replies.

#include <string>
#include <string_view>
#include <vector>

#include "assistant_planner.h"

namespace localbackend {

constexpr size_t max_suggested_replies = 3;

struct assistant_answer {
  std::string content;  // may mark **bold** and *italic* text
  std::vector<task_draft> drafts;
  std::vector<std::string> suggested_replies;
};

assistant_answer answer_message(std::string_view text, const planning_context& context);

}  // namespace localbackend
