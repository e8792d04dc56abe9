#include "focus/task_data.h"

namespace velunta::focus {

const session::record_shape<TaskData>& task_data_shape() {
  static const session::record_shape<TaskData> shape{
      "TaskData",
      {session::text_field("title", &TaskData::title),
       session::int32_field("time_remaining", &TaskData::time_remaining),
       session::int32_field("progress", &TaskData::progress),
       session::text_field("event_type", &TaskData::event_type)}};
  return shape;
}

fw::result<TaskData> task_data_from_value(const nlohmann::json& value) {
  return session::read_record_value(task_data_shape(), value);
}

}  // namespace velunta::focus
