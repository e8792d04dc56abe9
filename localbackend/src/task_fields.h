#pragma once
// What a task's fields may hold, for every route that writes one: the task routes and the
// approval of the assistant's drafts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace localbackend {

// The title as stored: trimmed, at most 500 characters. An empty one is for the caller to refuse
// or fill, each route with its own text.
fw::result<std::string> clean_title(std::string_view title);
// The group's name as stored: trimmed, at most 100 characters.
fw::result<std::string> clean_group(std::string_view group);
// Minutes between 0 and one week, or none.
fw::status check_estimate(std::optional<std::int64_t> minutes);
fw::status check_task_type(const std::string& type);

}  // namespace localbackend
