/*
 * Checks the JSON section built for the updater, first field by field and then by passing it to
 * the updater's own settings reader, for both the configured release host and an empty one.
 */
#include "updater_section.h"

#include <gtest/gtest.h>

#include "updater/update_service.h"
#include "velunta/settings.h"

namespace {

TEST(UpdaterSection, IsTheFeedAddressAndAUsableKey) {
  const auto section = velunta::config::updater_section();
  ASSERT_TRUE(section.is_object());
  EXPECT_EQ(section.size(), 2u);
  EXPECT_EQ(section["endpoints"],
            nlohmann::json::array(
                {std::string("https://") + velunta::settings::release_host + "/latest.json"}));
  // get<std::string>() throws on a value that is not a string, so the type is asserted before the
  // length is read.
  ASSERT_TRUE(section["pubkey"].is_string());
  EXPECT_EQ(section["pubkey"].get<std::string>().size(), 152u);
  // The plugin can start from it: one https endpoint and a minisign public key.
  auto settings = fw::read_updater_settings(section);
  EXPECT_TRUE(settings) << settings.failure().text;
}

TEST(UpdaterSection, AnEmptyReleaseHostIsABuildWithoutAFeed) {
  const auto section = velunta::config::updater_section_for("");
  EXPECT_EQ(section["endpoints"], nlohmann::json::array());
  // The host affects the endpoint list alone; the key stays the same.
  EXPECT_EQ(section["pubkey"], velunta::config::updater_section()["pubkey"]);
  auto settings = fw::read_updater_settings(section);
  ASSERT_TRUE(settings) << settings.failure().text;
  EXPECT_EQ(settings.value().endpoint, "");
}

}  // namespace
