#pragma once
// The argument of open_task_window: the task being timed. The command only requires it to be
// present and well formed; no field is used natively.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/result.h"
#include "records/record_reader.h"

namespace velunta::focus {

struct TaskData {
  std::string title;
  std::int32_t time_remaining = 0;  // minutes
  std::int32_t progress = 0;        // percent
  std::string event_type;
  bool operator==(const TaskData&) const = default;
};

const records::record_shape<TaskData>& task_data_shape();

// An object keyed by the field names or an array of the four values in field order.
fw::result<TaskData> task_data_from_value(const nlohmann::json& value);

}  // namespace velunta::focus
