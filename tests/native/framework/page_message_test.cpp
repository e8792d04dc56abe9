/*
 * Checks how a page's JSON message is read into a typed call or rejected with a reason. A message
 * must be an object whose kind is command or operation, with a non-empty string as name and, if
 * given, an object as args.
 */
#include "page_message.h"

#include <gtest/gtest.h>

namespace {

TEST(PageMessage, ReadsACommandAndAnOperation) {
  auto command = fw::read_page_message(
      {{"kind", "command"}, {"name", "open_url"}, {"args", {{"url", "x"}}}, {"key", "k"}});
  ASSERT_TRUE(command.ok());
  EXPECT_EQ(command.value().kind, fw::page_call_kind::command);
  EXPECT_EQ(command.value().name, "open_url");
  EXPECT_EQ(command.value().args["url"], "x");

  // Leaving out args is allowed and reads as an object, whereas an explicit null is rejected in
  // the table below.
  auto operation = fw::read_page_message({{"kind", "operation"}, {"name", "event.emit"}});
  ASSERT_TRUE(operation.ok());
  EXPECT_EQ(operation.value().kind, fw::page_call_kind::operation);
  EXPECT_TRUE(operation.value().args.is_object());
}

TEST(PageMessage, RejectsMalformedMessagesSayingWhy) {
  // Each pair holds a message and a text its failure must mention. nlohmann::json turns a braced
  // list of string-keyed pairs into an object, so arrays are spelled out with json::array.
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {"open_url", "expected an object"},
      {nlohmann::json::array({"open_url"}), "expected an object"},
      {nullptr, "expected an object"},
      {{{"name", "open_url"}}, "`kind`"},
      {{{"kind", "eval"}, {"name", "open_url"}}, "`kind`"},
      {{{"kind", "command"}}, "`name`"},
      {{{"kind", "command"}, {"name", ""}}, "`name`"},
      {{{"kind", "command"}, {"name", 5}}, "`name`"},
      {{{"kind", "command"}, {"name", "open_url"}, {"args", "x"}}, "`args`"},
      {{{"kind", "command"}, {"name", "open_url"}, {"args", nlohmann::json::array()}}, "`args`"},
      {{{"kind", "command"}, {"name", "open_url"}, {"args", nullptr}}, "`args`"},
  };
  for (const auto& [message, mention] : cases) {
    auto read = fw::read_page_message(message);
    ASSERT_FALSE(read.ok()) << message.dump();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(read.failure().text.rfind("malformed bridge message: ", 0), 0u) << message.dump();
    EXPECT_NE(read.failure().text.find(mention), std::string::npos) << message.dump();
  }
}

}  // namespace
