/*
 * Checks the typed readers that commands use to take arguments out of an invocation. Each case
 * builds a call around a JSON object, reads one key and compares the value or the complete error
 * text, which names the key, the command and the reading problem.
 */
#include <gtest/gtest.h>

#include "framework/invocation.h"

namespace {

// The readers need only the name and the arguments, so the application handle is null and replies
// are dropped.
fw::invocation call_with(nlohmann::json args) {
  return fw::invocation{"resize_task_window", std::move(args), "main", nullptr,
                        fw::reply_channel([](fw::result<nlohmann::json>) {})};
}

TEST(ArgumentReaders, ReadTheirTypes) {
  // The width is a JSON integer, which the f64 reader must accept and turn into 260.0.
  auto call = call_with({{"url", "https://a.b"}, {"width", 260}, {"height", 12.5}});
  EXPECT_EQ(fw::framework_arg_string(call, "url").value(), "https://a.b");
  EXPECT_DOUBLE_EQ(fw::framework_arg_f64(call, "width").value(), 260.0);
  EXPECT_DOUBLE_EQ(fw::framework_arg_f64(call, "height").value(), 12.5);
}

struct reading_case {
  nlohmann::json args;
  // Selects the string reader when true and the f64 reader otherwise. Both read the key width.
  bool as_string;
  std::string expected;
};

TEST(ArgumentReaders, NameTheKeyTheCommandAndTheReadingError) {
  // Keys are matched by exact case, so Width counts as missing. A null is present but of the wrong
  // type, which gives the invalid text and not the missing one.
  const std::vector<reading_case> cases = {
      {nlohmann::json::object(), false,
       "missing argument `width` for command `resize_task_window`"},
      {{{"Width", 1}}, false, "missing argument `width` for command `resize_task_window`"},
      {{{"width", "260"}},
       false,
       "invalid argument `width` for command `resize_task_window`: invalid type: string \"260\", "
       "expected f64"},
      {{{"width", nullptr}},
       false,
       "invalid argument `width` for command `resize_task_window`: invalid type: null, expected "
       "f64"},
      {{{"width", 5}},
       true,
       "invalid argument `width` for command `resize_task_window`: invalid type: integer `5`, "
       "expected a string"},
      {{{"width", {1, 2}}},
       true,
       "invalid argument `width` for command `resize_task_window`: invalid type: sequence, "
       "expected a string"},
  };
  for (const auto& item : cases) {
    auto call = call_with(item.args);
    const std::string text = item.as_string ? fw::framework_arg_string(call, "width").failure().text
                                            : fw::framework_arg_f64(call, "width").failure().text;
    EXPECT_EQ(text, item.expected) << item.args.dump();
  }
}

// Serves only as a result type for the reader below, and its field is not read.
struct pair_record {
  int a = 0;
};

TEST(ArgumentReaders, RecordReaderErrorsAreWrapped) {
  auto call = call_with({{"taskData", 3}});
  // This reader fails on any input, so the test sees just how its message is wrapped with the key
  // and the command name.
  auto read = fw::framework_arg_record<pair_record>(
      call, "taskData", [](const nlohmann::json&) -> fw::result<pair_record> {
        return fw::error{"invalid type: integer `3`, expected struct TaskData"};
      });
  EXPECT_EQ(read.failure().text,
            "invalid argument `taskData` for command `resize_task_window`: invalid type: integer "
            "`3`, expected struct TaskData");
}

}  // namespace
