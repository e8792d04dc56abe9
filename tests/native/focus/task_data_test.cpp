/*
 * Checks how task_data_from_value turns JSON into a TaskData. A task may be an object with named
 * keys or an array of four elements in the order title, time_remaining, progress, event_type, and
 * both must give the same record. Wrong types, missing fields, wrong lengths and numbers outside
 * 32 bits must fail with a specific text.
 */
#include "focus/task_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velunta::focus::task_data_from_value;
using velunta::focus::TaskData;
using json = nlohmann::json;

TEST(TaskData, ReadsTheObjectAndTheArrayFormAlike) {
  const TaskData expected{"Revisar relatório", 25, 40, "Trabalho"};
  // The second object has another key order and an unknown nested key, and neither may affect the
  // result.
  const std::vector<json> forms = {
      {{"title", "Revisar relatório"},
       {"time_remaining", 25},
       {"progress", 40},
       {"event_type", "Trabalho"}},
      {{"event_type", "Trabalho"},
       {"progress", 40},
       {"extra", {{"nested", {1, 2}}}},
       {"title", "Revisar relatório"},
       {"time_remaining", 25}},
      json::array({"Revisar relatório", 25, 40, "Trabalho"}),
  };
  for (const json& form : forms) {
    SCOPED_TRACE(form.dump());
    const auto read = task_data_from_value(form);
    ASSERT_TRUE(read.ok()) << read.failure().text;
    EXPECT_EQ(read.value(), expected);
  }
}

TEST(TaskData, AcceptsTheWholeSigned32BitRange) {
  // Both ends of the range are accepted. One step further, 2147483648 or -2147483649, is refused
  // in the next test.
  const auto read = task_data_from_value(json::array({"", -2147483648LL, 2147483647LL, ""}));
  ASSERT_TRUE(read.ok()) << read.failure().text;
  EXPECT_EQ(read.value().time_remaining, -2147483648LL);
  EXPECT_EQ(read.value().progress, 2147483647);
}

TEST(TaskData, RejectsMalformedValuesWithTheRecordRuleTexts) {
  const json good = {{"title", "t"}, {"time_remaining", 5}, {"progress", 0}, {"event_type", "e"}};
  // Both helpers change one key in a copy of the valid task, so a rejection can only come from
  // that key.
  const auto with = [&](const char* key, json value) {
    json changed = good;
    changed[key] = std::move(value);
    return changed;
  };
  const auto without = [&](const char* key) {
    json changed = good;
    changed.erase(key);
    return changed;
  };
  // An empty object lacks all four fields, but title is the one reported. Arrays have two length
  // errors: too short asks for 4 elements, too long asks for fewer.
  const std::vector<std::pair<json, std::string>> cases = {
      {with("time_remaining", 12.5), "floating point `12.5`"},
      {with("progress", 2147483648LL), "2147483648"},
      {with("progress", -2147483649LL), "-2147483649"},
      {with("time_remaining", "5"), "string \"5\""},
      {with("title", 7), "integer `7`"},
      {without("progress"), "missing field `progress`"},
      {json::object(), "missing field `title`"},
      {json::array({"t", 5, 0}), "invalid length 3, expected struct TaskData with 4 elements"},
      {json::array(), "invalid length 0, expected struct TaskData with 4 elements"},
      {json::array({"t", 5, 0, "e", "more"}), "invalid length 5, expected fewer elements in array"},
      {json("t"), "invalid type: string \"t\", expected struct TaskData"},
      {json(nullptr), "invalid type: null, expected struct TaskData"},
  };
  for (const auto& [value, fragment] : cases) {
    SCOPED_TRACE(value.dump());
    const auto read = task_data_from_value(value);
    ASSERT_FALSE(read.ok());
    // Only a fragment is searched for, so the cases need not repeat the whole message.
    EXPECT_NE(read.failure().text.find(fragment), std::string::npos) << read.failure().text;
  }
}

}  // namespace
