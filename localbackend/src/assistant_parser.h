#pragma once
// Reads a Portuguese planning message ("amanhã tenho consulta às 10h, preciso terminar a
// proposta e comprar presente") into task items with the days, times, lengths and periods it
// names. Rule-based and deterministic.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instant.h"

namespace localbackend {

enum class day_period { none, morning, afternoon, evening };

struct task_item {
  std::string title;                // what is left once the day, time and length are read
  std::string words;                // the item's words, folded, for keyword matching
  std::optional<local_date> day;    // named in the item itself
  std::optional<int> time_minutes;  // an explicit time of day
  day_period period = day_period::none;
  std::optional<int> length_minutes;
};

std::vector<task_item> parse_task_items(std::string_view text, const local_date& today);

}  // namespace localbackend
