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

// "18/12, 14:00–14:45": a block's local day and times, as the answer to an approval states them
// (a stored text, so no "hoje" or "amanhã" that would be wrong when read another day).
std::string day_and_time_text(millis start, millis end);

}  // namespace localbackend
