#include "page_bridge.h"

#include <gtest/gtest.h>

namespace {

// Scheme, message handler, page API, page receiver, drag region attribute.
fw::page_bridge names() {
  return {"app-assets+v1.x", "shell", "__shell", "$receive_2", "data-drag-region"};
}

TEST(PageBridge, WellFormedNamesPass) { EXPECT_TRUE(fw::check_page_bridge(names()).ok()); }

// A name the engine or the bridge script would take otherwise leaves the pages without a bridge
// and says nothing; the check names the field instead.
TEST(PageBridge, EachMisnamedFieldIsNamedInTheFailure) {
  const struct {
    std::string fw::page_bridge::*field;
    const char* value;
    const char* expected;
  } cases[] = {
      {&fw::page_bridge::asset_scheme, "",
       "the page bridge's asset scheme \"\" is not a lower-case URI scheme"},
      {&fw::page_bridge::asset_scheme, "Assets", nullptr},
      {&fw::page_bridge::asset_scheme, "1app", nullptr},
      {&fw::page_bridge::asset_scheme, "app:", nullptr},
      {&fw::page_bridge::message_handler, "",
       "the page bridge's message handler \"\" is not a script identifier"},
      {&fw::page_bridge::message_handler, "my-shell", nullptr},
      {&fw::page_bridge::page_api, "9lives",
       "the page bridge's page API \"9lives\" is not a script identifier"},
      {&fw::page_bridge::page_api, "a.b", nullptr},
      {&fw::page_bridge::page_receiver, "receive()",
       "the page bridge's page receiver \"receive()\" is not a script identifier"},
      {&fw::page_bridge::drag_region_attribute, "data drag",
       "the page bridge's drag region attribute \"data drag\" is not a lower-case attribute "
       "name"},
      {&fw::page_bridge::drag_region_attribute, "Data-Drag", nullptr},
      {&fw::page_bridge::drag_region_attribute, "", nullptr},
  };
  for (const auto& each : cases) {
    auto bridge = names();
    bridge.*each.field = each.value;
    const auto checked = fw::check_page_bridge(bridge);
    ASSERT_FALSE(checked.ok()) << each.value;
    if (each.expected != nullptr) {
      EXPECT_EQ(checked.failure().text, each.expected);
    }
  }
}

}  // namespace
