/*
 * Drives the profile, routine and onboarding routes over HTTP and checks the status and JSON of
 * the answers. Each test starts its own test_backend with an in-memory database, signs up the
 * accounts it needs and passes an access token with its calls, so no rows pass from one test to
 * another. Most checks compare the answer to a write with what a later GET returns, which tells a
 * refused request from one that was refused but still stored.
 */
#include <gtest/gtest.h>

#include "test_server.h"

namespace localbackend::testing {
namespace {

// Another account's id and an id that no sign-up returned both give 404, so the status does not
// tell a caller whether an account exists.
TEST(Profile, AUserReadsOnlyTheirOwnProfile) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com");
  const session bia = backend.sign_up("bia@example.com", "segredo123", "Bia");
  const answer own = backend.call("GET", "/user/" + ana.user_id, nullptr, ana.access_token);
  ASSERT_EQ(own.status, 200);
  // contains() has to come first: the answer is const, and operator[] on a const JSON object must
  // not be given a missing key. The fields must be present and null, not left out.
  for (const char* key : {"phone", "bio", "startTime", "endTime", "onboardingCompletedAt"}) {
    EXPECT_TRUE(own.body.contains(key) && own.body[key].is_null()) << key;
  }
  EXPECT_EQ(own.body["email"], "ana@example.com");
  EXPECT_EQ(backend.call("GET", "/user/" + bia.user_id, nullptr, ana.access_token).status, 404);
  EXPECT_EQ(backend.call("GET", "/user/temp-123", nullptr, ana.access_token).status, 404);
}

// Three patches in a row send different fields. The answer to the third must still hold the name
// and phone set by the first two.
TEST(Profile, PatchChangesOnlyTheFieldsSentAndChecksThem) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com");
  EXPECT_EQ(backend.call("PATCH", "/user", {{"name", "Aninha"}}, ana.access_token).body["name"],
            "Aninha");
  EXPECT_EQ(backend.call("PATCH", "/user", {{"phone", "11987654321"}}, ana.access_token).status,
            200);
  const answer window = backend.call(
      "PATCH", "/user", {{"startTime", "07:30"}, {"endTime", "23:00"}}, ana.access_token);
  ASSERT_EQ(window.status, 200);
  EXPECT_EQ(window.body["name"], "Aninha");
  EXPECT_EQ(window.body["phone"], "11987654321");
  EXPECT_EQ(window.body["startTime"], "07:30");
  EXPECT_EQ(window.body["endTime"], "23:00");

  // Each body has a single field, so each refusal has one cause: hour 25, a time not written as
  // hours and minutes, an empty name, an email, and a phone given as a number instead of text.
  for (const json& bad : {json{{"startTime", "25:00"}}, json{{"endTime", "7h"}}, json{{"name", ""}},
                          json{{"email", "x@y.z"}}, json{{"phone", 11}}}) {
    const answer refused = backend.call("PATCH", "/user", bad, ana.access_token);
    EXPECT_EQ(refused.status, 400) << bad.dump();
    // value() reads a missing key as the empty default, so an absent message fails here just as an
    // empty one does.
    EXPECT_FALSE(refused.body.value("message", "").empty());
  }
  // A fresh read shows that the refused patches stored nothing: the start is still 07:30, not
  // 25:00.
  EXPECT_EQ(
      backend.call("GET", "/user/" + ana.user_id, nullptr, ana.access_token).body["startTime"],
      "07:30");
}

// Ana takes one routine through its whole life while Bia tries to change, delete and list it with
// her own token.
TEST(Routines, CreateUpdateListAndDeleteAreScopedToTheOwner) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com");
  const session bia = backend.sign_up("bia@example.com");
  // The days are out of order and 1 appears twice on purpose: the answer must hold them sorted and
  // without repeats, so 5, 1, 1 comes back as 1, 5.
  const json lunch{{"name", "Almoço"},
                   {"startTime", "12:00"},
                   {"endTime", "13:00"},
                   {"kind", "blocked"},
                   {"daysOfWeek", {5, 1, 1}}};
  const answer made = backend.call("POST", "/user/routines", lunch, ana.access_token);
  ASSERT_EQ(made.status, 201);
  EXPECT_EQ(made.body["daysOfWeek"], json({1, 5}));
  EXPECT_EQ(made.body["userId"], ana.user_id);
  const std::string id = made.body["id"];

  // An empty day list is a value to store, not a field left out, so it must replace 1, 5. The
  // start is not sent and must stay at 12:00.
  const answer changed =
      backend.call("PATCH", "/user/routines/" + id,
                   {{"name", "Almoço longo"}, {"endTime", "13:30"}, {"daysOfWeek", json::array()}},
                   ana.access_token);
  ASSERT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body["name"], "Almoço longo");
  EXPECT_EQ(changed.body["startTime"], "12:00");
  EXPECT_EQ(changed.body["endTime"], "13:30");
  EXPECT_EQ(changed.body["daysOfWeek"], json::array());

  // With Bia's token Ana's routine answers 404, as a missing one would, for both the change and
  // the deletion.
  EXPECT_EQ(backend.call("PATCH", "/user/routines/" + id, {{"name", "x"}}, bia.access_token).status,
            404);
  EXPECT_EQ(backend.call("DELETE", "/user/routines/" + id, nullptr, bia.access_token).status, 404);
  EXPECT_EQ(backend.call("GET", "/user/routines", nullptr, bia.access_token).body, json::array());
  // Ana's list still holds one routine, so Bia's refused DELETE did not remove it behind the 404.
  EXPECT_EQ(backend.call("GET", "/user/routines", nullptr, ana.access_token).body.size(), 1u);
  EXPECT_EQ(backend.call("DELETE", "/user/routines/" + id, nullptr, ana.access_token).status, 204);
  EXPECT_EQ(backend.call("GET", "/user/routines", nullptr, ana.access_token).body, json::array());
}

// Every refused body is the base with one key replaced, so the 400 comes from that key. The last
// request, which differs from the base only in its null start, is accepted and shows that the
// other fields are good.
TEST(Routines, BadRoutinesAreRefused) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com");
  const json base{{"name", "Pausa"},
                  {"startTime", "14:00"},
                  {"endTime", "14:30"},
                  {"kind", "blocked"},
                  {"daysOfWeek", json::array()}};
  struct bad_case {
    const char* key;
    json value;
  };
  // The braces around 7 and "seg" build one-element arrays, so these cases test a day number out
  // of range and a day given as text, not a list of the wrong type. The others are an unknown
  // kind, minute 60 and a null name.
  for (const auto& [key, value] :
       {bad_case{"daysOfWeek", {7}}, bad_case{"daysOfWeek", {"seg"}}, bad_case{"kind", "habit"},
        bad_case{"startTime", "14:60"}, bad_case{"name", nullptr}}) {
    json body = base;
    body[key] = value;
    EXPECT_EQ(backend.call("POST", "/user/routines", body, ana.access_token).status, 400)
        << body.dump();
  }
  // A null start is allowed (the page reads it as no time).
  json open = base;
  open["startTime"] = nullptr;
  EXPECT_EQ(backend.call("POST", "/user/routines", open, ana.access_token).status, 201);
}

// Sends the same onboarding data with small changes and follows two things: which routines are
// left and whether the completion time is set. The preference routine is made first because the
// replacement must touch only the blocked ones.
TEST(Onboarding, CompletionReplacesTheBlockedRoutinesAndMarksCompletionOnlyWhenAsked) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com");
  const json preference{{"name", "Foco"},
                        {"startTime", "09:00"},
                        {"endTime", "11:00"},
                        {"kind", "preference"},
                        {"daysOfWeek", json::array()}};
  ASSERT_EQ(backend.call("POST", "/user/routines", preference, ana.access_token).status, 201);
  const json pauses = json::array({{{"name", "Almoço"},
                                    {"startTime", "12:00"},
                                    {"endTime", "13:00"},
                                    {"kind", "blocked"},
                                    {"daysOfWeek", json::array()}}});
  // With markComplete false the day's start, end and pauses are saved, but the completion time
  // must stay null.
  const json first{{"dayStartTime", "07:00"},
                   {"dayEndTime", "23:00"},
                   {"routines", pauses},
                   {"skipped", false},
                   {"markComplete", false}};
  const answer saved = backend.call("POST", "/user/onboarding/complete", first, ana.access_token);
  ASSERT_EQ(saved.status, 200);
  EXPECT_EQ(saved.body["startTime"], "07:00");
  EXPECT_EQ(saved.body["endTime"], "23:00");
  EXPECT_TRUE(saved.body["onboardingCompletedAt"].is_null());

  // Sent again (the page does), the pauses are not doubled.
  json final_request = first;
  final_request["markComplete"] = true;
  const answer done =
      backend.call("POST", "/user/onboarding/complete", final_request, ana.access_token);
  ASSERT_EQ(done.status, 200);
  EXPECT_TRUE(done.body["onboardingCompletedAt"].is_string());
  const answer routines = backend.call("GET", "/user/routines", nullptr, ana.access_token);
  // Two routines are the preference and one pause. Had the second request added its pause instead
  // of replacing the first one, there would be three.
  ASSERT_EQ(routines.body.size(), 2u);
  int blocked = 0;
  // Each comparison adds 0 or 1, which makes this a count of the blocked routines.
  for (const auto& routine : routines.body) blocked += routine["kind"] == "blocked";
  EXPECT_EQ(blocked, 1);

  // An empty list clears the blocked routines, which leaves one, the preference. The copy comes
  // from the first request, so markComplete is false again.
  json skip = first;
  skip["routines"] = json::array();
  EXPECT_EQ(backend.call("POST", "/user/onboarding/complete", skip, ana.access_token).status, 200);
  EXPECT_EQ(backend.call("GET", "/user/routines", nullptr, ana.access_token).body.size(), 1u);
  // A later request with markComplete false must not clear or renew the completion time, so it is
  // compared with the one given earlier.
  EXPECT_EQ(backend.call("GET", "/user/" + ana.user_id, nullptr, ana.access_token)
                .body["onboardingCompletedAt"],
            done.body["onboardingCompletedAt"]);
}

// A request with one bad pause is refused as a whole: its valid start time, its good pause and its
// completion mark must all be dropped.
TEST(Onboarding, ABadPauseLeavesEverythingAsItWas) {
  test_backend backend;
  const session ana = backend.sign_up("ana@example.com");
  const json good{{"name", "Almoço"},
                  {"startTime", "12:00"},
                  {"endTime", "13:00"},
                  {"kind", "blocked"},
                  {"daysOfWeek", json::array()}};
  ASSERT_EQ(backend.call("POST", "/user/routines", good, ana.access_token).status, 201);
  json bad = good;
  // This becomes the list holding 9. The rest of the pause equals the good one, so the day is its
  // only fault.
  bad["daysOfWeek"] = {9};
  const answer refused = backend.call("POST", "/user/onboarding/complete",
                                      {{"dayStartTime", "06:00"},
                                       {"routines", {good, bad}},
                                       {"skipped", false},
                                       {"markComplete", true}},
                                      ana.access_token);
  EXPECT_EQ(refused.status, 400);
  // The count must stay at one: zero would mean the old pause was cleared before the check, two
  // that the good pause was added.
  EXPECT_EQ(backend.call("GET", "/user/routines", nullptr, ana.access_token).body.size(), 1u);
  const answer profile = backend.call("GET", "/user/" + ana.user_id, nullptr, ana.access_token);
  EXPECT_TRUE(profile.body["startTime"].is_null());
  EXPECT_TRUE(profile.body["onboardingCompletedAt"].is_null());
}

}  // namespace
}  // namespace localbackend::testing
