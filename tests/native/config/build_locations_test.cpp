/*
 * Runs parse_development_url over two tables of texts. Accepted ones must come back in a single
 * normal form, and malformed ones must fail with a message that says the development URL is
 * invalid.
 */
#include "config/build_locations.h"

#include <gtest/gtest.h>

namespace {

using velunta::config::parse_development_url;

TEST(DevelopmentUrl, NormalisesValidUrls) {
  const struct {
    const char* text;
    const char* normalised;
  } cases[] = {
      {"http://localhost:5173/", "http://localhost:5173/"},
      {"http://localhost:5173", "http://localhost:5173/"},
      {"HTTP://LocalHost:5173/app", "http://localhost:5173/app"},
      {"http://localhost:80/", "http://localhost/"},
      {"https://dev.example:443/x?y#z", "https://dev.example/x?y#z"},
      {"http://localhost:/", "http://localhost/"},
      {"http://[::1]:5173/", "http://[::1]:5173/"},
      {"http://127.0.0.1:05173/", "http://127.0.0.1:5173/"},
      {"http://localhost:5173?q", "http://localhost:5173/?q"},
      {"http://localhost:5173#top", "http://localhost:5173/#top"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_development_url(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.failure().text;
    EXPECT_EQ(parsed.value(), c.normalised) << c.text;
  }
}

TEST(DevelopmentUrl, RefusesMalformedUrls) {
  // Refusals cover a missing or unsupported scheme, an empty host, user information, escaped or
  // non-ASCII host names and a port above 65535.
  for (const char* text :
       {"", "localhost:5173", "ftp://localhost/", "http://", "http:///x", "http://local host/",
        "http://localhost:99999/", "http://localhost:51x3/", "http://user@localhost/",
        "http://[::1/", "http://a_b/", "http://%6Cocalhost/", "http://m\xC3\xBCnchen/",
        "http://[::1]x/", "http://[::g]/", "http://localhost:5173:1/"}) {
    const auto parsed = parse_development_url(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_NE(parsed.failure().text.find("invalid development URL"), std::string::npos);
  }
}

}  // namespace
