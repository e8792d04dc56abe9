/*
 * Checks that version text is parsed strictly and ordered by Semantic Versioning precedence.
 */
#include "framework/semantic_version.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fw::parse_semantic_version;

TEST(SemanticVersion, ParsesValidVersions) {
  // Only the first hyphen starts the pre-release and build data is left out of it, so
  // 1.0.0-rc-1+build.5 gives rc-1. The largest std::uint64_t, 18446744073709551615, still fits.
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

TEST(SemanticVersion, RefusesWhatIsNotASemanticVersion) {
  // Among these are leading zeros, empty identifiers, a space and a v prefix. 18446744073709551616
  // is one too large and must be refused, not wrapped to 0.
  for (const char* text :
       {"", "0.1", "0.1.18.0", "01.1.18", "0.01.18", "a.b.c", "0.1.x", "0.1.18-", "0.1.18-01",
        "0.1.18-a..b", "0.1.18+", "0.1.-1", " 0.1.18", "18446744073709551616.0.0", "v0.1.18"}) {
    EXPECT_FALSE(parse_semantic_version(text)) << text;
  }
}

// Negative means a is older, 0 equal and positive newer. Both texts must parse, as value() is
// called either way.
int compare(const char* a, const char* b) {
  auto left = fw::parse_semantic_version(a);
  auto right = fw::parse_semantic_version(b);
  EXPECT_TRUE(left && right) << a << " " << b;
  return fw::compare_semantic_versions(left.value(), right.value());
}

TEST(SemanticVersion, OrdersByPrecedence) {
  // Each is older than the next.
  const std::vector<const char*> ascending = {
      "0.1.9",       "0.1.17",        "0.1.18-alpha",   "0.1.18-alpha.1", "0.1.18-alpha.beta",
      "0.1.18-beta", "0.1.18-beta.2", "0.1.18-beta.11", "0.1.18-rc.1",    "0.1.18",
      "0.1.19",      "0.2.0",         "1.0.0",          "10.0.0"};
  // Neighbours are compared both ways. Numeric identifiers compare as numbers, so beta.2 comes
  // before beta.11.
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_LT(compare(ascending[i], ascending[i + 1]), 0)
        << ascending[i] << " < " << ascending[i + 1];
    EXPECT_GT(compare(ascending[i + 1], ascending[i]), 0);
  }
  // Build data has no part in the order.
  EXPECT_EQ(compare("0.1.18+build.7", "0.1.18"), 0);
}

}  // namespace
