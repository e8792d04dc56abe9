/*
 * Checks what scan_dist reads from a built web folder and what render_source writes out of that
 * result. The fixture gives each test a temporary folder of its own, which the test fills with a
 * small build and may then change file by file before scanning. A scan yields either the files
 * with their script digests or a failure whose text the tests search. The two script modules have
 * fixed contents with known digests, so the order of the digests shows which module was taken for
 * the main one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "embedder.h"

namespace {

namespace fs = std::filesystem;
using velunta::tools::scan_dist;

// SHA-256 in Base64 of "abc" and of the empty text (standard test vectors).
constexpr const char* abc_digest = "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='";
// Stands for index-a.js, which the typical build writes with no content.
constexpr const char* empty_digest = "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='";

// Loads index-b.js alone. The page does not name index-a.js, which makes that one the lazy module.
constexpr const char* page_loading_b =
    "<!doctype html><html><head>\n"
    "  <script type=\"module\" crossorigin src=\"/assets/index-b.js\"></script>\n"
    "  <link rel=\"stylesheet\" href=\"/assets/index-c.css\">\n"
    "</head><body><div id=\"root\"></div></body></html>\n";

class fixture_dist : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number and the test's name keep test processes that run side by side out of each
    // other's folders.
    root_ = fs::temp_directory_path() /
            ("velunta-dist-" + std::to_string(std::random_device{}()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "assets");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& relative, const std::string& content) {
    fs::create_directories((root_ / relative).parent_path());
    // Binary mode keeps line ends from being translated on Windows, which would change the bytes
    // and with them the digests. The unnamed stream closes at the end of the statement, so the
    // content is written out before a scan reads it.
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }
  void write_typical_build() {
    write("index.html", page_loading_b);
    write("assets/index-b.js", "abc");  // the main module sorts after the lazy one
    write("assets/index-a.js", "");
    write("assets/index-c.css", "body{}");
    write("velunta.svg", "<svg/>");
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST_F(fixture_dist, TableIsSortedWithRootedKeys) {
  write_typical_build();
  write("assets/fonts/marcellus.woff2", "wOF2");
  const auto scanned = scan_dist(root());
  ASSERT_TRUE(scanned.ok()) << scanned.failure().text;
  std::vector<std::string> paths;
  for (const auto& file : scanned.value().files) paths.push_back(file.path);
  // The keys sort as plain text over the whole path, so "/assets/fonts/..." comes before
  // "/assets/index-a.js" ("f" before "i") and the files in the root follow the folder.
  EXPECT_EQ(paths, (std::vector<std::string>{"/assets/fonts/marcellus.woff2", "/assets/index-a.js",
                                             "/assets/index-b.js", "/assets/index-c.css",
                                             "/index.html", "/velunta.svg"}));
  // Index 2 is index-b.js in the order above.
  EXPECT_EQ(scanned.value().files[2].bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

TEST_F(fixture_dist, DigestsFollowTheModulesMainFirst) {
  write_typical_build();
  const auto scanned = scan_dist(root());
  ASSERT_TRUE(scanned.ok()) << scanned.failure().text;
  EXPECT_EQ(scanned.value().global_script_hashes,
            (std::vector<std::string>{abc_digest, empty_digest}));
  // 32 digest bytes make 44 Base64 characters; "sha256-" adds 7 and the two quotes 2, which gives
  // 53.
  EXPECT_EQ(scanned.value().global_script_hashes[0].size(), 53u);
  // The page keeps its entry even though it has no hashes of its own.
  EXPECT_EQ(scanned.value().page_script_hashes,
            (std::map<std::string, std::vector<std::string>>{{"/index.html", {}}}));
}

TEST_F(fixture_dist, MainModuleIsTheOneThePageLoadsWhateverItsName) {
  write_typical_build();
  // The module must be recognised with an unquoted type, single quotes, a leading "./" and a
  // query. This page loads index-a.js, so the digest of the empty text now leads.
  write("index.html", "<!doctype html><script type=module src='./assets/index-a.js?v=1'></script>");
  const auto scanned = scan_dist(root());
  ASSERT_TRUE(scanned.ok()) << scanned.failure().text;
  EXPECT_EQ(scanned.value().global_script_hashes,
            (std::vector<std::string>{empty_digest, abc_digest}));
}

TEST_F(fixture_dist, RefusesBuildsTheContentPolicyCannotCover) {
  const struct {
    const char* name;
    std::map<std::string, std::string> changes;  // empty content = remove the file
    const char* reason;
  } cases[] = {
      {"one module", {{"assets/index-a.js", ""}}, "exactly two script modules"},
      {"three modules", {{"assets/index-d.js", "x"}}, "exactly two script modules"},
      {"inline script",
       {{"index.html", std::string(page_loading_b) + "<script>alert(1)</script>"}},
       "inline script"},
      {"inline script in another page",
       {{"other.html", "<SCRIPT type=\"text/javascript\">go()</SCRIPT>"}},
       "inline script"},
      {"page loads both modules",
       {{"index.html", std::string(page_loading_b) +
                           "<script type=\"module\" src=\"/assets/index-a.js\"></script>"}},
       "exactly one of the two script modules"},
      {"page loads no module",
       {{"index.html", "<!doctype html><p>"}},
       "exactly one of the two script modules"},
      {"page loads a script from elsewhere",
       {{"index.html",
         std::string(page_loading_b) + "<script src=\"https://cdn.example/x.js\"></script>"}},
       "not in the build"},
      {"no index page", {{"index.html", ""}}, "no /index.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from an empty folder, or one case would leak into the next: the index-d.js of "three
    // modules" would still be there and be refused for the wrong reason. The writes that follow
    // create the folder again.
    fs::remove_all(root());
    write_typical_build();
    for (const auto& [file, content] : c.changes) {
      if (content.empty()) {
        fs::remove(root() / file);
      } else {
        write(file, content);
      }
    }
    const auto scanned = scan_dist(root());
    ASSERT_FALSE(scanned.ok());
    EXPECT_NE(scanned.failure().text.find(c.reason), std::string::npos) << scanned.failure().text;
  }
}

TEST_F(fixture_dist, EmptyScriptElementsAndModulePreloadsAreNotInline) {
  write_typical_build();
  // A preload does not run the module, so index-b.js stays the only one the page loads, and a
  // script element holding just a space has no code that would need a digest.
  write("index.html", std::string(page_loading_b) +
                          "<link rel=\"modulepreload\" href=\"/assets/index-a.js\"><script> "
                          "</script>");
  EXPECT_TRUE(scan_dist(root()).ok());
}

TEST_F(fixture_dist, MissingFolderIsReported) {
  const auto scanned = scan_dist(root() / "nowhere");
  ASSERT_FALSE(scanned.ok());
  EXPECT_NE(scanned.failure().text.find("does not exist"), std::string::npos);
}

TEST_F(fixture_dist, RenderedSourceDefinesTheTable) {
  write_typical_build();
  const auto scanned = scan_dist(root());
  ASSERT_TRUE(scanned.ok());
  const auto source = velunta::tools::render_source(scanned.value());
  ASSERT_TRUE(source.ok());
  const std::string& text = source.value();
  EXPECT_NE(text.find("fw::embedded_assets velunta_embedded_assets()"), std::string::npos);
  // The typical build has five files.
  EXPECT_NE(text.find("std::array<fw::embedded_asset, 5>"), std::string::npos);
  EXPECT_LT(text.find(abc_digest), text.find(empty_digest));
  EXPECT_NE(text.find("page_script_hashes[\"/index.html\"] = {};"), std::string::npos);
  // The opening brace limits the search to table entries; the page's hash line has a square
  // bracket before the same path.
  EXPECT_LT(text.find("{\"/assets/index-a.js\""), text.find("{\"/index.html\""));
}

}  // namespace
