/*
 * Checks how an update feed's JSON text becomes a release, and which message each malformed feed
 * gives. Most feeds start from one valid document in which feed_with() swaps or removes top-level
 * members, so a case differs from a good feed in a single respect. Messages are compared whole, so
 * rewording one in the parser means changing it here too. The date-time check is also tested
 * directly, apart from the parser.
 */
#include "updater/update_feed.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

const json package = {{"url", "https://releases.example/velunta"}, {"signature", "c2ln"}};

// Changes apply to top-level members and replace them whole: a new "platforms" value drops the
// default linux-x86_64 entry instead of merging with it.
json feed_with(json changes) {
  json feed = {{"version", "0.1.19"},
               {"notes", "Correções"},
               {"pub_date", "2024-05-01T12:30:00Z"},
               {"platforms", {{"linux-x86_64", package}}}};
  for (auto& [key, value] : changes.items()) {
    // Null stands for removal, so {"version", nullptr} yields a feed without a version, not one
    // holding a JSON null.
    if (value.is_null()) {
      feed.erase(key);
    } else {
      feed[key] = value;
    }
  }
  return feed;
}

TEST(UpdateFeed, ReadsThisPlatformsMember) {
  auto release = fw::parse_update_feed(feed_with({}).dump());
  ASSERT_TRUE(release) << release.failure().text;
  EXPECT_EQ(release.value().version, "0.1.19");
  EXPECT_EQ(release.value().notes, "Correções");
  EXPECT_EQ(release.value().pub_date, "2024-05-01T12:30:00Z");
  EXPECT_EQ(release.value().url, "https://releases.example/velunta");
  EXPECT_EQ(release.value().signature, "c2ln");
}

TEST(UpdateFeed, ReadsTopLevelPackageWithoutPlatformsOrOptionalFields) {
  // With no "platforms" member the package is read from the top level. Notes and date stay empty
  // optionals, not empty texts.
  auto release = fw::parse_update_feed(
      R"({"version":"1.0.0","url":"https://releases.example/v","signature":"c2ln"})");
  ASSERT_TRUE(release) << release.failure().text;
  EXPECT_EQ(release.value().url, "https://releases.example/v");
  EXPECT_FALSE(release.value().notes);
  EXPECT_FALSE(release.value().pub_date);
}

TEST(UpdateFeed, RefusesMalformedFeedsWithTheReason) {
  struct bad_feed {
    std::string body;
    std::string error;
  };
  const json top_level = {
      {"version", "0.1.19"}, {"url", "https://r.example/v"}, {"signature", "c2ln"}};
  // Both copies lack "platforms", so these cases cover the top-level form, while the third case
  // covers a signature missing inside a platform entry.
  json no_signature = top_level, no_url = top_level;
  no_signature.erase("signature");
  no_url.erase("url");
  // Wrong type, missing member and bad value have separate messages. A version needs three numbers
  // and no leading "v", 2023-02-29 fails because 2023 is not a leap year, and a package listed for
  // Windows alone is not used as a fallback.
  const std::vector<bad_feed> cases = {
      {no_signature.dump(), "the `signature` field was not set on the updater response"},
      {no_url.dump(), "the `url` field was not set on the updater response"},
      {feed_with({{"platforms", {{"linux-x86_64", {{"url", "https://r.example/v"}}}}}}).dump(),
       "the `signature` field was not set on the updater response"},
      {"not json", "the updater response is not valid JSON"},
      {"[1,2]", "the updater response is not a JSON object"},
      {feed_with({{"version", nullptr}}).dump(),
       "the `version` field was not set on the updater response"},
      {feed_with({{"version", 19}}).dump(),
       "the `version` field of the updater response is not a text"},
      {feed_with({{"version", "0.1"}}).dump(),
       "the updater response has an invalid semantic version \"0.1\""},
      {feed_with({{"version", "v0.1.19"}}).dump(),
       "the updater response has an invalid semantic version \"v0.1.19\""},
      {feed_with({{"pub_date", "1 de maio"}}).dump(),
       "the `pub_date` field of the updater response is not a valid date-time: 1 de maio"},
      {feed_with({{"pub_date", "2023-02-29T10:00:00Z"}}).dump(),
       "the `pub_date` field of the updater response is not a valid date-time: "
       "2023-02-29T10:00:00Z"},
      {feed_with({{"notes", json::array()}}).dump(),
       "the `notes` field of the updater response is not a text"},
      {feed_with({{"platforms", {{"windows-x86_64", package}}}}).dump(),
       "the platform `linux-x86_64` was not found on the updater response"},
      {feed_with({{"platforms", "linux"}}).dump(),
       "the `platforms` field of the updater response is not an object"},
      {feed_with({{"platforms",
                   {{"linux-x86_64", {{"url", "http://r.example/v"}, {"signature", "c2ln"}}}}}})
           .dump(),
       "the update package address is not an https address: http://r.example/v"},
  };
  // The feed's text is attached to each expectation, since the cases share these lines and a
  // failure would not otherwise say which one broke.
  for (const auto& c : cases) {
    auto release = fw::parse_update_feed(c.body);
    ASSERT_FALSE(release) << c.body;
    EXPECT_EQ(release.failure().text, c.error) << c.body;
  }
}

TEST(UpdateFeed, Rfc3339DateTimes) {
  // Accepted forms include lowercase "t" and "z", a leap second (23:59:60), 29 February in a leap
  // year, a fraction of six digits and offsets on either side of UTC.
  for (const char* valid : {"2024-05-01T12:30:00Z", "2024-05-01t12:30:00z", "2024-02-29T23:59:60Z",
                            "2024-05-01T12:30:00.123456+02:00", "2024-05-01T00:00:00-03:00"}) {
    EXPECT_TRUE(fw::is_rfc3339_date_time(valid)) << valid;
  }
  // Each text breaks one rule: a missing part, a space for the "T", month 13, 31 April, hour 24,
  // minute 60, a dot without digits, an offset without a colon or with hour 24, trailing text, or
  // a one-digit month.
  for (const char* invalid :
       {"", "2024-05-01", "2024-05-01 12:30:00Z", "2024-05-01T12:30:00", "2024-13-01T12:30:00Z",
        "2024-04-31T12:30:00Z", "2024-05-01T24:00:00Z", "2024-05-01T12:60:00Z",
        "2024-05-01T12:30:00.Z", "2024-05-01T12:30:00+0200", "2024-05-01T12:30:00+24:00",
        "2024-05-01T12:30:00Zjunk", "2024-5-01T12:30:00Z"}) {
    EXPECT_FALSE(fw::is_rfc3339_date_time(invalid)) << invalid;
  }
}

}  // namespace
