/*
 * Runs parse_semantic_version over tables of valid and invalid version texts, comparing the three
 * numbers and the pre-release part of those it accepts.
 */
#include "config/package_info.h"

#include <gtest/gtest.h>

namespace {

using velunta::config::parse_semantic_version;

TEST(SemanticVersion, ParsesValidVersions) {
  // Build metadata after the plus sign is not kept in the pre-release part, and only the first
  // hyphen separates: 1.0.0-rc-1+build.5 gives rc-1.
  const struct {
    const char* text;
    std::uint64_t major, minor, patch;
    const char* pre_release;
  } cases[] = {
      {"0.1.18", 0, 1, 18, ""},
      {"10.20.30", 10, 20, 30, ""},
      {"1.0.0-alpha.1", 1, 0, 0, "alpha.1"},
      {"1.0.0-rc-1+build.5", 1, 0, 0, "rc-1"},
      {"1.0.0+20240101", 1, 0, 0, ""},
      {"18446744073709551615.0.0", 18446744073709551615u, 0, 0, ""},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_semantic_version(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.value().major, c.major) << c.text;
    EXPECT_EQ(parsed.value().minor, c.minor) << c.text;
    EXPECT_EQ(parsed.value().patch, c.patch) << c.text;
    EXPECT_EQ(parsed.value().pre_release, c.pre_release) << c.text;
  }
}

TEST(SemanticVersion, RefusesInvalidVersions) {
  // Leading zeros are refused, even in a numeric pre-release part such as 01, and
  // 18446744073709551616 is one more than 64 bits can hold.
  for (const char* text :
       {"", "0.1", "0.1.18.0", "01.1.18", "0.01.18", "a.b.c", "0.1.18-", "0.1.18-01", "0.1.18-a..b",
        "0.1.18+", "0.1.-1", " 0.1.18", "18446744073709551616.0.0", "v0.1.18"}) {
    EXPECT_FALSE(parse_semantic_version(text).ok()) << text;
  }
}

}  // namespace
