#pragma once
// Turns the items read from a message into task drafts: a group from the user's categories or
// from keywords, a length, and a place in the first free 15-minute slot of the user's day.

#include <optional>
#include <string>
#include <vector>

#include "assistant_parser.h"
#include "instant.h"
#include "planning_records.h"
#include "profile.h"

namespace localbackend {

struct planning_context {
  millis now = 0;
  local_date today{};
  int window_start = 8 * 60;  // the user's day window, minutes of the day
  int window_end = 22 * 60;
  std::vector<interval> busy;  // the user's schedules in the days ahead
  std::vector<routine_row> blocked;
  std::vector<std::string> categories;
  std::optional<std::string> default_category;
};

// How many days ahead a draft without a named day may move to find a free slot.
constexpr int days_searched = 7;

struct task_draft {
  std::string title;
  std::string group;
  std::string type;  // "quick" up to 15 minutes, else "standard"
  int estimate = 30;
  std::optional<millis> start;
  std::optional<millis> end;
  std::optional<std::string> group_color;  // for a group that is not a category yet
};

std::vector<task_draft> plan_drafts(const std::vector<task_item>& items,
                                    const planning_context& context);

}  // namespace localbackend
