/*
 * Describes TaskData to the generic record reader and reads a JSON value through that description.
 */
#include "focus/task_data.h"

namespace velunta::focus {

const records::record_shape<TaskData>& task_data_shape() {
  // Built once, on the first call; the order here also decides which position of an array fills
  // which field.
  static const records::record_shape<TaskData> shape{
      "TaskData",
      {records::text_field("title", &TaskData::title),
       records::int32_field("time_remaining", &TaskData::time_remaining),
       records::int32_field("progress", &TaskData::progress),
       records::text_field("event_type", &TaskData::event_type)}};
  return shape;
}

fw::result<TaskData> task_data_from_value(const nlohmann::json& value) {
  return records::read_record_value(task_data_shape(), value);
}

}  // namespace velunta::focus
