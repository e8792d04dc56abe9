/*
 * Checks which links may leave the program and in what form. open_link parses and normalises a
 * text, lets through only https and mailto, and passes the result to the system service; the
 * open_url command wraps this in a JSON call with a reply. The fixture replaces that service, so
 * no real program starts: the tests read handed_over() to see what got through and set
 * service_failure_ to make the service fail. Tables cover the known cases, and a random run checks
 * the same rules on arbitrary text.
 */
#include "links/open_url.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "links/system_open_url.h"
#include "url/url_parse.h"

namespace {

using velunta::links::open_link;
using velunta::links::open_url;
using velunta::links::replace_system_open_url;

// Stands in for the desktop's handler and keeps every URL handed to it.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    replace_system_open_url([this](const std::string& url) -> fw::status {
      const std::lock_guard lock(mutex_);
      // Recorded before the failure is looked at, so a URL counts as handed over even when the
      // service then reports an error.
      handed_over_.push_back(url);
      if (service_failure_) return fw::error{*service_failure_};
      return {};
    });
  }
  // The replacement holds this, so it has to go before the fixture is destroyed. The next test
  // builds a new fixture with an empty list.
  void TearDown() override { replace_system_open_url(nullptr); }

  // Returns a copy made under the lock, which the caller can read without holding it.
  std::vector<std::string> handed_over() {
    const std::lock_guard lock(mutex_);
    return handed_over_;
  }

  // Empty means the service succeeds; a text makes every later hand-over fail with it.
  std::optional<std::string> service_failure_;

 private:
  std::mutex mutex_;
  std::vector<std::string> handed_over_;
};

// Runs the command on a call built like the framework's and answers what it replied.
fw::result<nlohmann::json> run_command(nlohmann::json args) {
  // Declared outside the block because the reply callback writes to it by reference and must not
  // outlive it. The dereference at the end relies on the reply having been given by the time the
  // block closes.
  std::optional<fw::result<nlohmann::json>> answer;
  {
    fw::invocation call{"open_url", std::move(args), "main", nullptr,
                        fw::reply_channel([&](fw::result<nlohmann::json> outcome) {
                          answer.emplace(std::move(outcome));
                        })};
    open_url(call);
  }
  return *answer;
}

TEST_F(OpenUrlTest, HandsOverTheNormalisedFormOfAllowedLinks) {
  // Each pair is the input and the exact text handed over. Scheme and host become lower case, an
  // empty path becomes "/", outer blanks go, and non-ASCII letters are escaped byte by byte in
  // UTF-8: ã is C3 A3, so %C3%A3. Shell characters in a query stay as they are, while a space and
  // a quote in a path become %20 and %22.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"HTTPS://Accounts.Example.COM", "https://accounts.example.com/"},
      {"  https://velunta.app/privacidade \n", "https://velunta.app/privacidade"},
      {"mailto:suporte@velunta.app", "mailto:suporte@velunta.app"},
      {"mailto:jo\xc3\xa3o@exemplo.com.br?subject=Ol\xc3\xa1",
       "mailto:jo%C3%A3o@exemplo.com.br?subject=Ol%C3%A1"},
      {"https://wa.me/5511999999999?text=a&b=c;d|e$(f)`g`",
       "https://wa.me/5511999999999?text=a&b=c;d|e$(f)`g`"},
      {"https://example.com/a b\"c", "https://example.com/a%20b%22c"},
  };
  for (const auto& [input, opened] : cases) {
    SCOPED_TRACE(input);
    const fw::status outcome = open_link(input);
    EXPECT_TRUE(outcome.ok());
  }
  std::vector<std::string> expected;
  for (const auto& each : cases) expected.push_back(each.second);
  // Comparing the whole list also proves that each link was handed over once and in order.
  EXPECT_EQ(handed_over(), expected);
}

TEST_F(OpenUrlTest, RefusesInvalidUrlsAndOtherSchemesWithoutOpeningAnything) {
  // A text without a scheme or with a bad host is invalid; one that parses but has another scheme
  // is refused by name, in lower case whatever the input. "httpss" and "mailto2" make sure the
  // whole scheme is compared and not just its beginning.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/privacidade", "URL inválida"},
      {"", "URL inválida"},
      {"velunta.app/privacidade", "URL inválida"},
      {"https://exa mple.com", "URL inválida"},
      {"https://", "URL inválida"},
      {"http://velunta.app", "Esquema de URL não permitido: http"},
      {"HTTP://velunta.app", "Esquema de URL não permitido: http"},
      {"file:///etc/passwd", "Esquema de URL não permitido: file"},
      {"JavaScript:alert(1)", "Esquema de URL não permitido: javascript"},
      {"data:text/html,<script>alert(1)</script>", "Esquema de URL não permitido: data"},
      {"vbscript:msgbox", "Esquema de URL não permitido: vbscript"},
      {"httpss://velunta.app", "Esquema de URL não permitido: httpss"},
      {"mailto2:a@b.c", "Esquema de URL não permitido: mailto2"},
  };
  for (const auto& [input, text] : cases) {
    SCOPED_TRACE(input);
    const fw::status outcome = open_link(input);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failure().text, text);
  }
  // One check after the loop is enough, since a hand-over in any of the cases would have left an
  // entry.
  EXPECT_TRUE(handed_over().empty());
}

TEST_F(OpenUrlTest, ReportsTheServiceFailureWithItsOwnText) {
  service_failure_ = "Failed to find default application for content type ‘x-scheme-handler/https’";
  const fw::status outcome = open_link("https://velunta.app");
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure().text,
            "Failed to open URL: Failed to find default application for content type "
            "‘x-scheme-handler/https’");
}

TEST_F(OpenUrlTest, CommandAnswersNullOrRejectsWithTheText) {
  // An argument the command does not know is ignored, and success is answered with JSON null.
  const auto opened = run_command({{"url", "https://velunta.app"}, {"extra", 1}});
  ASSERT_TRUE(opened.ok());
  EXPECT_TRUE(opened.value().is_null());

  const auto refused = run_command({{"url", "http://velunta.app"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure().text, "Esquema de URL não permitido: http");

  // Set only now, because the first call in this test needs a working service.
  service_failure_ = "boom";
  const auto failed = run_command({{"url", "mailto:a@b.c"}});
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure().text, "Failed to open URL: boom");
}

TEST_F(OpenUrlTest, CommandRejectsAMissingOrNonTextUrlBeforeParsing) {
  const auto missing = run_command(nlohmann::json::object());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure().text, "missing argument `url` for command `open_url`");

  // The message names the JSON type and value instead of "URL inválida", which shows that the
  // argument's type is checked before its text is treated as a URL.
  const auto number = run_command({{"url", 5}});
  ASSERT_FALSE(number.ok());
  EXPECT_EQ(number.failure().text,
            "invalid argument `url` for command `open_url`: invalid type: integer `5`, expected a "
            "string");
  EXPECT_TRUE(handed_over().empty());
}

// Whatever text arrives, the answer is one of the three, and only a normalised https or mailto
// link reaches the service.
TEST_F(OpenUrlTest, AnyTextEndsInOneOfTheThreeAnswers) {
  // Schemes, separators, blanks, shell characters and broken escapes, to be joined at random. The
  // NUL needs the (1, '\0') form: as a plain literal it would become an empty string.
  const std::vector<std::string> pieces = {
      "https:", "mailto:", "http:", "HTTPS:",   "//",
      "/",      "@",       " ",     "\t",       "\n",
      "&",      ";",       "|",     "$(",       ")",
      "`",      "%",       "%0a",   "a",        "[::1]",
      ":80",    "?",       "#",     "\xc3\xa9", std::string(1, '\0'),
      "\x7f",   "\"",      "'",     "\\\\"};
  // A fixed seed gives the same generator sequence on each run, so a failing round can be
  // repeated.
  std::mt19937 random(7);
  // Both bounds are inclusive, hence size() - 1.
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(1, 10);
  for (int round = 0; round < 5000; ++round) {
    std::string input;
    for (int i = length(random); i > 0; --i) input += pieces[pick(random)];
    SCOPED_TRACE(input);
    // The list grows over all the rounds, so each one compares with the size before its own call.
    const std::size_t opened_before = handed_over().size();
    const fw::status outcome = open_link(input);
    if (outcome.ok()) {
      const auto opened = handed_over();
      ASSERT_EQ(opened.size(), opened_before + 1);
      const auto parsed = velunta::url::url_parse(opened.back());
      ASSERT_TRUE(parsed.has_value());
      // Parsing the handed-over URL again must give the same text, which proves it was already in
      // normal form.
      EXPECT_EQ(parsed->href, opened.back());
      EXPECT_TRUE(parsed->scheme == "https" || parsed->scheme == "mailto");
      // The length 4 is given because the set starts with NUL. Without it the string would end
      // there, and searching for an empty set finds nothing, so the check would always pass.
      EXPECT_EQ(opened.back().find_first_of(std::string("\0\t\n\r", 4)), std::string::npos);
    } else {
      const std::string& text = outcome.failure().text;
      // A service failure is not accepted here, as service_failure_ stays empty throughout this
      // test.
      EXPECT_TRUE(text == "URL inválida" || text.starts_with("Esquema de URL não permitido: "));
      EXPECT_EQ(handed_over().size(), opened_before);
    }
  }
}

}  // namespace
