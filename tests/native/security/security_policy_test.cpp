/*
 * Pins the exact text of the content security policies and checks how script digests are merged
 * into the served one. Expected strings are assembled from the same settings constants that supply
 * the hosts, so changing a host needs no edit here, while changing a directive or its order does.
 * The last test follows the production text through the digest helper and then through the build
 * context.
 */
#include "security_policy.h"

#include <gtest/gtest.h>

#include <regex>

#include "asset_serving.h"
#include "build_context.h"
#include "velunta/settings.h"

namespace {

using namespace std::string_literals;

const std::string backend = velunta::settings::backend_origin;
const std::string font_styles = velunta::settings::font_style_host;
const std::string font_files = velunta::settings::font_file_host;
const std::string livekit = velunta::settings::livekit_domain;

TEST(SecurityPolicy, ProductionTextIsTheElevenDirectivesInOrder) {
  // The s suffix makes the joined literals a std::string, so the + operators after it concatenate
  // instead of trying to add pointers.
  EXPECT_EQ(velunta::config::production_security_policy(),
            "default-src 'self'; "
            "script-src 'self'; "
            "style-src 'self' 'unsafe-inline' "s +
                font_styles + "; " + "font-src 'self' data: " + font_files + "; " +
                "img-src 'self' data: blob: https:; "
                "media-src 'self' blob:; "
                "worker-src 'self' blob:; "
                "connect-src 'self' ipc: http://ipc.localhost " +
                backend + " wss://*." + livekit + " https://*." + livekit + "; " +
                "frame-src 'none'; "
                "object-src 'none'; "
                "base-uri 'self'");
}

TEST(SecurityPolicy, DevelopmentTextAllowsInlineScriptAndTheLocalServers) {
  EXPECT_EQ(velunta::config::development_security_policy(),
            "default-src 'self'; "
            "script-src 'self' 'unsafe-inline'; "
            "style-src 'self' 'unsafe-inline' "s +
                font_styles + "; " + "font-src 'self' data: " + font_files + "; " +
                "img-src 'self' data: blob: https:; "
                "media-src 'self' blob:; "
                "worker-src 'self' blob:; "
                "connect-src 'self' ipc: http://ipc.localhost "
                "http://localhost:3000 http://localhost:5173 ws://localhost:5173 " +
                backend + " wss://*." + livekit + " https://*." + livekit + "; " +
                "frame-src 'none'; "
                "object-src 'none'; "
                "base-uri 'self'");
}

// The hosts are written into the policy as bare origins: a path or a trailing slash would
// make the source mean something else.
TEST(SecurityPolicy, SettingsAreBareOrigins) {
  const std::regex origin(R"(https?://[A-Za-z0-9.-]+(:[0-9]+)?)");
  const std::regex https_origin(R"(https://[A-Za-z0-9.-]+(:[0-9]+)?)");
  EXPECT_TRUE(std::regex_match(backend, origin)) << backend;
  EXPECT_TRUE(std::regex_match(font_styles, https_origin)) << font_styles;
  EXPECT_TRUE(std::regex_match(font_files, https_origin)) << font_files;
  EXPECT_TRUE(std::regex_match(livekit, std::regex(R"([A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+)")))
      << livekit;
}

TEST(SecurityPolicy, ServedHeaderAddsTheTwoDigestsToScriptSrcOnly) {
  // A SHA-256 digest is 32 bytes, which Base64 writes as 43 characters and one "=", so these have
  // the shape of real digests.
  const std::vector<std::string> digests = {"'sha256-" + std::string(43, 'A') + "='",
                                            "'sha256-" + std::string(43, 'B') + "='"};
  const auto policy = velunta::config::production_security_policy();
  const auto served = fw::policy_with_script_sources(policy, digests);
  std::string expected = policy;
  // 17 is the length of "script-src 'self'". Comparing the whole policy afterwards also proves
  // that style-src and the other directives gained nothing.
  expected.replace(expected.find("script-src 'self'"), 17,
                   "script-src 'self' " + digests[0] + " " + digests[1]);
  EXPECT_EQ(served, expected);

  // The context carries the policy without digests, equal to the text from before the merge.
  auto context = velunta::config::build_context({});
  ASSERT_TRUE(context) << context.failure().text;
  EXPECT_EQ(context.value().content_security_policy, policy);
  EXPECT_EQ(context.value().development_security_policy,
            velunta::config::development_security_policy());
}

}  // namespace
