/*
 * Checks how fw::serve_asset turns a request path into an answer: which stored asset it picks, the
 * decompressed body, the content type and the Content-Security-Policy header. Most tests build a
 * served_table, which compresses a few files with Brotli and puts them into an app_context beside
 * a policy and script digests, and then ask for paths. Tests that need another setup change the
 * context or the stored bytes before the request. The type detection and the policy rewriting are
 * also called directly, without a table.
 */
#include "asset_serving.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

constexpr const char* index_html =
    "<!doctype html><html><head><script type=\"module\" src=\"/assets/index-main.js\"></script>"
    "</head><body></body></html>";

// script-src stands in the middle, so the digests have to be inserted inside the text; adding them
// at the end would put them under object-src.
constexpr const char* policy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; object-src 'none'";

// These two are not the digests of the scripts in site(). The tests only look for the strings in
// the header, so a script's content can change without touching them.
constexpr const char* main_digest = "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='";
constexpr const char* lazy_digest = "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='";

std::vector<std::uint8_t> brotli(std::string_view text) {
  // The size bound is known before compressing, so one call is enough. `size` goes in as the room
  // available and comes back as the length written, to which the buffer is then cut.
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(
      BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
      reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

// A small asset table (sorted by path) with the configuration around it.
class served_table {
 public:
  explicit served_table(std::vector<std::pair<std::string, std::string>> files) {
    // Pairs compare by path first, so the table ends up in path order whatever order the caller
    // lists the files in. Indexes given to store_raw count in this sorted order.
    std::sort(files.begin(), files.end());
    for (auto& [path, content] : files) {
      paths_.push_back(path);
      compressed_.push_back(brotli(content));
    }
    // Entries are made only after both deques are complete, from elements that stay where they
    // are.
    for (std::size_t i = 0; i < paths_.size(); ++i) table_.push_back({paths_[i], compressed_[i]});
    context.content_security_policy = policy;
    context.development_security_policy = "script-src 'self' 'unsafe-inline'";
    context.assets.table = table_;
    context.assets.global_script_hashes = {main_digest, lazy_digest};
    // The page is known but has no hashes of its own, so its policy gets the two global digests
    // alone.
    context.assets.page_script_hashes["/index.html"] = {};
  }
  // Replaces one entry's bytes as they are stored.
  void store_raw(std::size_t index, std::vector<std::uint8_t> bytes) {
    // The bytes are stored as given, without compressing them, which lets a test plant a broken
    // stream. The entry is assigned again because the old buffer is gone after the move. Only
    // table_ is updated, so the tests rely on the context seeing the change through its table.
    // `index` must lie within the table.
    compressed_[index] = std::move(bytes);
    table_[index].brotli = compressed_[index];
  }

  fw::app_context context;

 private:
  // A deque does not move its elements when it grows at the end, so references to paths and bytes
  // stay valid while files are added.
  std::deque<std::string> paths_;
  std::deque<std::vector<std::uint8_t>> compressed_;
  std::vector<fw::embedded_asset> table_;
};

// Holds one asset for each lookup rule: "/about.html" is found by appending ".html",
// "/guide/index.html" by appending "/index.html", and "/index.html" answers the rest. The object
// is built directly in the caller's variable, without a copy.
served_table site() {
  return served_table({
      {"/index.html", index_html},
      {"/assets/index-main.js", "export {};"},
      {"/assets/index-lazy.js", "export const lazy = 1;"},
      {"/assets/index-style.css", "body{margin:0}"},
      {"/assets/marcellus-latin-400-normal-x.woff2", "wOF2font"},
      {"/assets/marcellus-latin-400-normal-x.woff", "wOFFfont"},
      {"/velunta.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
      {"/about.html", "<!doctype html><p>about</p>"},
      {"/guide/index.html", "<!doctype html><p>guide</p>"},
  });
}

TEST(ServeAsset, LookupRules) {
  const struct {
    const char* request;
    // Only the start is compared. "<html>" after the doctype marks the main page, while the about
    // and guide pages go on with "<p>", so a wrong pick among the three shows.
    const char* body_starts;
  } cases[] = {
      {"/", "<!doctype html><html>"},
      {"", "<!doctype html><html>"},
      {"/index.html", "<!doctype html><html>"},
      {"/assets/index-main.js", "export {};"},
      {"/velunta.svg", "<svg"},
      // ".html" appended, then "/index.html" appended.
      {"/about", "<!doctype html><p>about"},
      {"/guide", "<!doctype html><p>guide"},
      // The single page's routes, and anything unknown, answer the page.
      {"/task-window", "<!doctype html><html>"},
      {"/calendar", "<!doctype html><html>"},
      {"/google-callback", "<!doctype html><html>"},
      {"/assets/index-missing.js", "<!doctype html><html>"},
      {"/assets/", "<!doctype html><html>"},
      // Keys are exact and case-sensitive.
      {"/INDEX.HTML", "<!doctype html><html>"},
      {"/Velunta.svg", "<!doctype html><html>"},
      {"/velunta.svg ", "<!doctype html><html>"},
      {"velunta.svg", "<!doctype html><html>"},
      // A query or fragment is not part of the path.
      {"/velunta.svg?v=2", "<svg"},
      {"/calendar?week=3#today", "<!doctype html><html>"},
      {"/about#top", "<!doctype html><p>about"},
  };
  const auto table = site();
  for (const auto& c : cases) {
    const auto answer = fw::serve_asset(table.context, c.request);
    ASSERT_TRUE(answer.ok()) << c.request;
    // An unknown path answers 200 as well, since the single page does its own routing.
    EXPECT_EQ(answer.value().status, 200) << c.request;
    EXPECT_TRUE(answer.value().body.starts_with(c.body_starts))
        << c.request << " answered " << answer.value().body;
  }
}

TEST(ServeAsset, BodyIsDecompressedWhole) {
  std::string big;
  // About 539,000 bytes. The numbered lines all differ, so a piece that is lost, repeated or out
  // of place changes the body.
  for (int i = 0; i < 50000; ++i) big += "line " + std::to_string(i) + "\n";  // > one buffer
  const served_table table({{"/index.html", index_html}, {"/assets/big.js", big}});
  const auto answer = fw::serve_asset(table.context, "/assets/big.js");
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(answer.value().body, big);
}

TEST(ServeAsset, ContentTypes) {
  const struct {
    const char* request;
    const char* type;
  } cases[] = {
      {"/", "text/html"},
      {"/calendar", "text/html"},
      {"/assets/index-main.js", "text/javascript"},
      {"/assets/index-style.css", "text/css"},
      {"/assets/marcellus-latin-400-normal-x.woff2", "font/woff2"},
      {"/assets/marcellus-latin-400-normal-x.woff", "font/woff"},
      {"/velunta.svg", "image/svg+xml"},
  };
  const auto table = site();
  for (const auto& c : cases) {
    const auto answer = fw::serve_asset(table.context, c.request);
    ASSERT_TRUE(answer.ok()) << c.request;
    EXPECT_EQ(answer.value().mime_type, c.type) << c.request;
  }
}

// Rows with a known extension have empty content, so the name alone must decide, in either letter
// case. Rows without one are judged by their first bytes, with leading spaces skipped before the
// doctype. In "/folder.js/noext" the dot belongs to a folder and must not count as an extension.
TEST(MimeTypeOf, NameFirstThenContent) {
  const struct {
    const char* path;
    const char* content;
    const char* type;
  } cases[] = {
      {"/a.JSON", "", "application/json"},
      {"/sound.mp3", "", "audio/mpeg"},
      {"/logo.PNG", "", "image/png"},
      {"/noext", "\x89PNG\r\n\x1a\nrest", "image/png"},
      {"/noext", "  <!DOCTYPE html><p>", "text/html"},
      {"/noext", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
      {"/noext", "wOF2....", "font/woff2"},
      {"/noext", "{\"a\":1}", "application/json"},
      {"/noext", "\x01\x02", "application/octet-stream"},
      {"/folder.js/noext", "plain", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fw::mime_type_of(c.path, c.content), c.type) << c.path << " " << c.content;
  }
}

// Returns the policy header's value, or an empty string when the answer has none. More than one
// such header fails the test, because a browser enforces all the policies it receives together, so
// a second one could only tighten the first.
std::string served_policy(const served_table& table, std::string_view request) {
  const auto answer = fw::serve_asset(table.context, request);
  EXPECT_TRUE(answer.ok());
  std::string found;
  int count = 0;
  for (const auto& [name, value] : answer.value().headers) {
    if (name == "Content-Security-Policy") {
      found = value;
      ++count;
    }
  }
  EXPECT_LE(count, 1);
  return found;
}

TEST(ServeAsset, HtmlAnswersCarryThePolicyWithTheScriptDigests) {
  const auto table = site();
  const std::string expected = std::string("default-src 'self'; script-src 'self' ") + main_digest +
                               " " + lazy_digest +
                               "; style-src 'self' 'unsafe-inline'; object-src 'none'";
  // The last two paths are not in the table and fall back to the page, which must carry the same
  // policy as when it is asked for by name.
  for (const char* request : {"/", "/index.html", "/task-window", "/assets/nothing.js"}) {
    EXPECT_EQ(served_policy(table, request), expected) << request;
  }
  // The configuration's own text is left as it was.
  EXPECT_EQ(table.context.content_security_policy, policy);
}

TEST(ServeAsset, ADevelopmentRunSendsTheDevelopmentPolicyAsWritten) {
  auto table = site();
  table.context.development_run = true;
  // A digest beside 'unsafe-inline' would switch the inline allowance off.
  EXPECT_EQ(served_policy(table, "/"), "script-src 'self' 'unsafe-inline'");
}

TEST(ServeAsset, PageHashesFollowTheGlobalOnes) {
  auto table = site();
  // The key is the asset's path, not the request's: "/about" resolves to "/about.html" first and
  // its hashes are looked up under that name.
  table.context.assets.page_script_hashes["/about.html"] = {"'sha256-page'"};
  const std::string header = served_policy(table, "/about");
  EXPECT_NE(header.find(std::string("script-src 'self' ") + main_digest + " " + lazy_digest +
                        " 'sha256-page';"),
            std::string::npos)
      << header;
  // Another page must not inherit the hash.
  EXPECT_EQ(served_policy(table, "/").find("'sha256-page'"), std::string::npos);
}

TEST(ServeAsset, OtherAnswersCarryNoPolicy) {
  const auto table = site();
  for (const char* request : {"/assets/index-main.js", "/velunta.svg", "/assets/index-style.css"}) {
    const auto answer = fw::serve_asset(table.context, request);
    ASSERT_TRUE(answer.ok());
    // The whole header list must be empty, not just free of a policy.
    EXPECT_TRUE(answer.value().headers.empty()) << request;
  }
}

// The sources go at the end of the script-src directive, before its semicolon if there is one. A
// policy without script-src comes back unchanged; no directive is added for it.
TEST(PolicyWithScriptSources, AppendsOnlyToScriptSrc) {
  const struct {
    const char* policy;
    const char* expected;
  } cases[] = {
      {"script-src 'self'", "script-src 'self' 'h1' 'h2'"},
      {"default-src 'self'; script-src 'self'; worker-src 'self'",
       "default-src 'self'; script-src 'self' 'h1' 'h2'; worker-src 'self'"},
      // A directive that merely starts with the name is another directive.
      {"script-src-elem 'self'; script-src 'none'",
       "script-src-elem 'self'; script-src 'none' 'h1' 'h2'"},
      {"default-src 'self'", "default-src 'self'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fw::policy_with_script_sources(c.policy, {"'h1'", "'h2'"}), c.expected) << c.policy;
  }
}

TEST(ServeAsset, BrokenTableFailsInsteadOfAnsweringGarbage) {
  // There is no "/index.html" here, so the fallback for an unknown path has nothing to answer
  // with.
  const served_table without_page(
      std::vector<std::pair<std::string, std::string>>{{"/velunta.svg", "<svg/>"}});
  EXPECT_FALSE(fw::serve_asset(without_page.context, "/calendar").ok());

  auto corrupt = site();
  // Index 0 because "/about.html" sorts before "/assets/...".
  corrupt.store_raw(0, {0xff, 0x00, 0x13, 0x37});  // "/about.html"
  const auto answer = fw::serve_asset(corrupt.context, "/about.html");
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.failure().text.find("/about.html"), std::string::npos);

  auto truncated = site();
  auto bytes = brotli(std::string(4000, 'x') + "tail");
  // Half of a valid stream can start to decode but never reaches its end. That must count as a
  // failure, not as a shorter body.
  bytes.resize(bytes.size() / 2);
  truncated.store_raw(0, bytes);
  EXPECT_FALSE(fw::serve_asset(truncated.context, "/about.html").ok());
}

}  // namespace
