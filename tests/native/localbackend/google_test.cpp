#include <gtest/gtest.h>

#include <set>

#include "instant.h"
#include "test_server.h"

namespace localbackend::testing {
namespace {

// Follows one state through its life: 404 while it waits for a decision, 200 once with the login,
// then 410.
TEST(GoogleSignIn, PollIsPendingUntilApprovedThenAnswersTheLoginOnce) {
  test_backend backend;
  const answer init = backend.call("POST", "/user/auth/google/init");
  ASSERT_EQ(init.status, 200);
  const std::string auth_url = init.body["authUrl"];
  const std::string state = init.body["state"];
  // The address must lead to the consent listener's own port over HTTPS, not to the API's port.
  EXPECT_EQ(auth_url.rfind("https://localhost:" + std::to_string(backend.consent_port()) +
                               "/google/consent?state=",
                           0),
            0u);
  EXPECT_EQ(state_of(auth_url), state);
  EXPECT_GE(state.size(), 43u);
  // A second start gets a state of its own, so two sign-ins under way cannot be mixed up.
  EXPECT_NE(backend.call("POST", "/user/auth/google/init").body["state"], state);

  EXPECT_EQ(backend.call("GET", "/user/auth/google/poll/" + state).status, 404);
  ASSERT_EQ(backend
                .call("POST", "/test/google/consent",
                      {{"state", state},
                       {"decision", "approve"},
                       {"name", "Gil"},
                       {"email", "gil@gmail.com"}})
                .status,
            200);
  const answer login = backend.call("GET", "/user/auth/google/poll/" + state);
  ASSERT_EQ(login.status, 200);
  EXPECT_EQ(login.body["user"]["email"], "gil@gmail.com");
  EXPECT_EQ(login.body["user"]["name"], "Gil");
  // The token from the poll must work on an ordinary route, not just be present in the answer.
  EXPECT_EQ(backend.call("GET", "/categories", nullptr, login.body["access_token"]).status, 200);
  // Single use: the same state gives nothing more, and it is not left pending either.
  EXPECT_EQ(backend.call("GET", "/user/auth/google/poll/" + state).status, 410);
  // A state that was never issued answers like one already used.
  EXPECT_EQ(backend.call("GET", "/user/auth/google/poll/unknown-state").status, 410);
}

TEST(GoogleSignIn, ADeniedConsentEndsThePolling) {
  test_backend backend;
  const std::string state = backend.call("POST", "/user/auth/google/init").body["state"];
  ASSERT_EQ(
      backend.call("POST", "/test/google/consent", {{"state", state}, {"decision", "deny"}}).status,
      200);
  const answer denied = backend.call("GET", "/user/auth/google/poll/" + state);
  EXPECT_EQ(denied.status, 403);
  EXPECT_FALSE(denied.body.value("message", "").empty());
  // A decided consent cannot be decided again.
  EXPECT_EQ(backend.call("POST", "/test/google/consent", {{"state", state}}).status, 404);
}

TEST(GoogleSignIn, TheHttpsConsentPageSignsInTheChosenAccountAndReusesAnExistingOne) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com");
  const std::string auth_url = backend.call("POST", "/user/auth/google/init").body["authUrl"];
  // Cuts off the scheme, host and port, because consent_page takes a path and reaches the listener
  // itself.
  const std::string path = auth_url.substr(auth_url.find("/google/consent"));
  const answer shown = backend.consent_page("GET", path);
  ASSERT_EQ(shown.status, 200);
  const std::string html = shown.body.get<std::string>();
  EXPECT_NE(html.find("Entrar com o Google"), std::string::npos);
  // The page must carry the state, so that its form can send it back with the decision.
  EXPECT_NE(html.find(state_of(auth_url)), std::string::npos);
  // This directive tells browsers not to show the page inside a frame, where another site could
  // lead a user to click on it unawares.
  EXPECT_NE(header(shown, "Content-Security-Policy").find("frame-ancestors 'none'"),
            std::string::npos);

  const answer decided = backend.consent_page("POST", "/google/consent",
                                              {{"state", state_of(auth_url)},
                                               {"decision", "approve"},
                                               {"name", "Ana G"},
                                               {"email", "ANA@example.com"}});
  EXPECT_EQ(decided.status, 200);
  const answer login = backend.call("GET", "/user/auth/google/poll/" + state_of(auth_url));
  ASSERT_EQ(login.status, 200);
  // Ana signed up with a password and in small letters. The address sent in capitals must find
  // that same account instead of making a second one.
  EXPECT_EQ(login.body["user"]["id"], ana.user_id);
  EXPECT_EQ(backend.consent_page("GET", path).status, 404);
}

// The account is created through consent alone, so it has no password, and an empty one must not
// count as a match.
TEST(GoogleSignIn, AGoogleAccountHasNoPasswordToLogInWith) {
  test_backend backend;
  const std::string state = backend.call("POST", "/user/auth/google/init").body["state"];
  // No decision is sent here, and the poll below answers 200, so leaving it out approves.
  backend.call("POST", "/test/google/consent", {{"state", state}, {"email", "gil@gmail.com"}});
  ASSERT_EQ(backend.call("GET", "/user/auth/google/poll/" + state).status, 200);
  EXPECT_EQ(
      backend.call("POST", "/user/login", {{"email", "gil@gmail.com"}, {"password", ""}}).status,
      401);
}

class GoogleCalendar : public ::testing::Test {
 protected:
  answer as_ana(const std::string& method, const std::string& path, const json& body = nullptr) {
    return backend.call(method, path, body, ana.access_token);
  }
  // Links the calendar for Ana. An ASSERT that fails here returns from this method alone: the
  // calling test goes on and shows the failure in its own checks too.
  void connect() {
    const answer started = as_ana("GET", "/schedules/google/connect");
    ASSERT_EQ(started.status, 200);
    ASSERT_EQ(backend
                  .call("POST", "/test/google/consent",
                        {{"state", state_of(started.body["authUrl"])}, {"decision", "approve"}})
                  .status,
              200);
  }
  test_backend backend;
  session ana = backend.sign_up("ana@example.com");
};

// Seven days around Christmas in a fixed year, so the expected events do not depend on the day the
// tests run.
constexpr const char* week =
    "/schedules/google?startDate=2030-12-22T03:00:00.000Z&endDate=2030-12-29T03:00:00.000Z";

TEST_F(GoogleCalendar, ConsentLinksTheCalendarsAndDisconnectUnlinksThem) {
  EXPECT_EQ(as_ana("GET", "/schedules/google/status").body, (json{{"isConnected", false}}));
  // Before the link exists the events answer 403, not an empty list that would look like a free
  // week.
  EXPECT_EQ(as_ana("GET", week).status, 403);
  connect();
  EXPECT_EQ(as_ana("GET", "/schedules/google/status").body["isConnected"], true);
  const answer calendars = as_ana("GET", "/schedules/google/calendars");
  ASSERT_EQ(calendars.status, 200);
  std::vector<std::string> names;
  for (const auto& calendar : calendars.body) {
    names.push_back(calendar["name"]);
    EXPECT_EQ(calendar["isSelected"], false);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Pessoal", "Trabalho", "Feriados"}));
  EXPECT_EQ(calendars.body[0]["primary"], true);
  // The link belongs to Ana alone.
  const session bia = backend.sign_up("bia@example.com");
  EXPECT_EQ(backend.call("GET", "/schedules/google/status", nullptr, bia.access_token)
                .body["isConnected"],
            false);

  ASSERT_EQ(as_ana("DELETE", "/schedules/google/disconnect").status, 204);
  EXPECT_EQ(as_ana("GET", "/schedules/google/status").body["isConnected"], false);
}

// Checks the events against the range, then narrows the selection to one calendar and widens it
// again, comparing with the first answer each time it should be the same.
TEST_F(GoogleCalendar, EventsAreDeterministicOverlapTheRangeAndFollowTheSelection) {
  connect();
  const answer all = as_ana("GET", week);
  ASSERT_EQ(all.status, 200);
  ASSERT_FALSE(all.body.empty());
  EXPECT_EQ(as_ana("GET", week).body, all.body);
  bool christmas = false;
  const millis from = *parse_iso("2030-12-22T03:00:00.000Z");
  const millis to = *parse_iso("2030-12-29T03:00:00.000Z");
  // A set drops duplicates, so its size equals the number of events just when the ids are all
  // different.
  std::set<std::string> ids;
  for (const auto& event : all.body) {
    const std::string id = event["id"];
    EXPECT_EQ(id.rfind("google-", 0), 0u);
    ids.insert(id);
    // An event belongs to the range if it starts before the end and ends after the start. One that
    // crosses an edge is therefore included, and one that merely touches it is not.
    EXPECT_LT(*parse_iso(event["startDate"].get<std::string>()), to);
    EXPECT_GT(*parse_iso(event["endDate"].get<std::string>()), from);
    christmas = christmas || event["title"] == "Natal";
  }
  EXPECT_EQ(ids.size(), all.body.size());
  EXPECT_TRUE(christmas);

  // nlohmann reads the inner braces with one string as an array, so this sends a list holding one
  // id.
  ASSERT_EQ(as_ana("PUT", "/schedules/google/calendars", {{"calendarIds", {"feriados"}}}).status,
            204);
  const answer holidays = as_ana("GET", week);
  ASSERT_EQ(holidays.body.size(), 1u);
  EXPECT_EQ(holidays.body[0]["title"], "Natal");
  const answer listed = as_ana("GET", "/schedules/google/calendars");
  // The list keeps its order whatever is selected, so index 2 is still "Feriados".
  EXPECT_EQ(listed.body[2]["isSelected"], true);
  EXPECT_EQ(listed.body[0]["isSelected"], false);
  // An id that is not among the user's calendars is refused as a whole.
  EXPECT_EQ(as_ana("PUT", "/schedules/google/calendars", {{"calendarIds", {"outra"}}}).status, 400);
  // An empty selection shows every calendar again.
  ASSERT_EQ(as_ana("PUT", "/schedules/google/calendars", {{"calendarIds", json::array()}}).status,
            204);
  EXPECT_EQ(as_ana("GET", week).body, all.body);

  // The range is optional; a reversed or malformed range is refused.
  EXPECT_EQ(as_ana("GET", "/schedules/google?").status, 200);
  // The start is a week after the end, and that is an error, not an empty result.
  EXPECT_EQ(
      as_ana("GET", "/schedules/google?startDate=2030-12-29T00:00:00Z&endDate=2030-12-22T00:00:00Z")
          .status,
      400);
  EXPECT_EQ(as_ana("GET", "/schedules/google?startDate=ontem").status, 400);
}

TEST_F(GoogleCalendar, AForcedReauthorisationAnswers403WithItsCodeUntilReconnected) {
  connect();
  ASSERT_EQ(backend.call("POST", "/test/google/reauth", {{"email", "ana@example.com"}}).status,
            204);
  const answer refused = as_ana("GET", week);
  EXPECT_EQ(refused.status, 403);
  // An unlinked user also gets 403, so the code is what tells a client that the user has to give
  // consent again.
  EXPECT_EQ(refused.body["code"], "GOOGLE_REAUTH_REQUIRED");
  // The status must agree with the refusal and stop reporting a link that no longer works.
  EXPECT_EQ(as_ana("GET", "/schedules/google/status").body["isConnected"], false);
  connect();
  EXPECT_EQ(as_ana("GET", week).status, 200);
}

// Outside test mode the control routes answer 404. The last poll answers 404 and not 410, so the
// attempted consent left the sign-in pending.
TEST(TestControls, ExistOnlyInTestMode) {
  test_backend backend(900, false, false);
  EXPECT_EQ(backend.call("POST", "/test/access-token-lifetime", {{"seconds", 1}}).status, 404);
  const std::string state = backend.call("POST", "/user/auth/google/init").body["state"];
  EXPECT_EQ(backend.call("POST", "/test/google/consent", {{"state", state}}).status, 404);
  EXPECT_EQ(backend.call("GET", "/user/auth/google/poll/" + state).status, 404);
}

}  // namespace
}  // namespace localbackend::testing
