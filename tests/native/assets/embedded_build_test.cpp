// The table the build made from the real web interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asset_serving.h"
#include "embedder.h"
#include "velunta/embedded_assets.h"

namespace {

// The body is copied into unsigned bytes, the form given to script_digest below, so the digest
// covers what a page receives from serve_asset and not the bytes as the table stores them.
std::vector<std::uint8_t> served_bytes(const fw::app_context& context, std::string_view path) {
  const auto answer = fw::serve_asset(context, path);
  EXPECT_TRUE(answer.ok()) << path;
  return {answer.value().body.begin(), answer.value().body.end()};
}

TEST(EmbeddedBuild, KeysAreSortedRootedAndUnique) {
  const auto assets = velunta_embedded_assets();
  ASSERT_FALSE(assets.table.empty());
  for (std::size_t i = 0; i < assets.table.size(); ++i) {
    EXPECT_TRUE(assets.table[i].path.starts_with("/")) << assets.table[i].path;
    if (i > 0) {
      // Strict less-than checks order and uniqueness at once, because two equal neighbours fail it
      // too.
      EXPECT_LT(assets.table[i - 1].path, assets.table[i].path);
    }
  }
}

TEST(EmbeddedBuild, DigestsMatchTheModulesThePageReferences) {
  fw::app_context context;
  context.assets = velunta_embedded_assets();
  const auto page = fw::serve_asset(context, "/index.html");
  ASSERT_TRUE(page.ok());

  std::vector<std::string> modules;
  for (const auto& asset : context.assets.table) {
    if (asset.path.ends_with(".js")) modules.emplace_back(asset.path);
  }
  ASSERT_EQ(modules.size(), 2u);
  // The page loads exactly one of them: that one is the main module, hashed first.
  const bool first_is_main = page.value().body.find(modules[0]) != std::string::npos;
  const bool second_is_main = page.value().body.find(modules[1]) != std::string::npos;
  // If both names or neither occur in the page, the two flags are equal and the main module can't
  // be told apart, so the test stops here.
  ASSERT_NE(first_is_main, second_is_main);
  // The table is ordered by path, which may put the main module second. After the swap, modules[i]
  // lines up with global_script_hashes[i].
  if (second_is_main) std::swap(modules[0], modules[1]);

  ASSERT_EQ(context.assets.global_script_hashes.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // A quoted source has 53 characters: two quotes, the seven of sha256- and 44 of Base64 for a
    // 32-byte digest.
    EXPECT_EQ(context.assets.global_script_hashes[i].size(), 53u);
    EXPECT_EQ(context.assets.global_script_hashes[i],
              velunta::tools::script_digest(served_bytes(context, modules[i])))
        << modules[i];
  }
  // The page must have an entry with an empty list, which is not the same as having no entry.
  EXPECT_EQ(context.assets.page_script_hashes,
            (std::map<std::string, std::vector<std::string>>{{"/index.html", {}}}));
}

TEST(EmbeddedBuild, EveryEntryDecompressesToItsKind) {
  fw::app_context context;
  context.assets = velunta_embedded_assets();
  for (const auto& asset : context.assets.table) {
    const auto answer = fw::serve_asset(context, asset.path);
    ASSERT_TRUE(answer.ok()) << asset.path;
    // A font shows its four-byte signature only once the body is decompressed. A .woff2 path does
    // not end in .woff, so just one of the two font checks applies to it.
    if (asset.path.ends_with(".woff2")) {
      EXPECT_TRUE(answer.value().body.starts_with("wOF2"));
    }
    if (asset.path.ends_with(".woff")) {
      EXPECT_TRUE(answer.value().body.starts_with("wOFF"));
    }
    if (asset.path.ends_with(".html")) {
      EXPECT_EQ(answer.value().mime_type, "text/html");
    }
    EXPECT_FALSE(answer.value().body.empty()) << asset.path;
  }
}

}  // namespace
