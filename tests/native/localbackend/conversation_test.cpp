/*
 * Runs the assistant's conversations against a live test backend over HTTP: a message becomes
 * drafts, a commit turns the drafts into tasks, schedules and categories, and later reads show
 * what was kept. Drafts are taken from the assistant message's metadata and sent back with that
 * message's id, so a commit depends on the send before it. Times are compared in local minutes and
 * local days, because the backend places drafts in the user's day. The last tests cover voice
 * notes, whose text comes from transcripts registered beforehand through test routes.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "crypto.h"
#include "instant.h"
#include "test_server.h"

namespace localbackend::testing {
namespace {

// Four tasks in one sentence, parted by commas and a final "e". One has an hour of its own and the
// other three leave their time to the backend.
constexpr const char* sample =
    "amanhã tenho consulta às 10h, preciso terminar a proposta do Morvela, comprar presente da "
    "minha mãe e responder o Zanel…";

// Subtracts local midnight of the same day, so 10:00 gives 600 whatever the UTC offset in the
// string. The text must be a valid instant, since the parse result is dereferenced unchecked.
int local_minutes(const json& iso) {
  const millis instant = *parse_iso(iso.get<std::string>());
  return static_cast<int>((instant - local_instant(local_date_of(instant), 0)) / minute_ms);
}

// Compares calendar dates and not a distance of 24 hours: late tomorrow evening counts, and an
// hour past midnight tonight does too.
bool is_tomorrow(const json& iso) {
  const local_date day = local_date_of(*parse_iso(iso.get<std::string>()));
  const local_date tomorrow = add_days(local_date_of(now_ms()), 1);
  return day.year == tomorrow.year && day.month == tomorrow.month && day.day == tomorrow.day;
}

class Conversations : public ::testing::Test {
 protected:
  answer as_ana(const std::string& method, const std::string& path, const json& body = nullptr) {
    return backend.call(method, path, body, ana.access_token);
  }
  // Uses EXPECT because GoogleTest's ASSERT returns without a value and cannot stand in a function
  // that returns one. After a failure the id may be empty.
  std::string new_conversation() {
    const answer made = as_ana("POST", "/agent/conversations");
    EXPECT_EQ(made.status, 201);
    return made.body.value("id", "");
  }
  // Asks for a preview, in which the drafts are proposed in the answer and no task is created
  // until they are committed.
  answer send(const std::string& conversation, const std::string& text) {
    return as_ana("POST", "/agent/conversations/" + conversation + "/messages",
                  {{"content", text}, {"previewMode", true}});
  }
  test_backend backend;
  // Declared after backend because signing up needs it, and members are initialised in declaration
  // order.
  session ana = backend.sign_up("ana@example.com");
};

TEST_F(Conversations, TheSampleSentenceBecomesDatedDraftsInTheDayWindowAndWritesNoTask) {
  const std::string id = new_conversation();
  const answer sent = send(id, sample);
  ASSERT_EQ(sent.status, 200) << sent.body.dump();
  EXPECT_EQ(sent.body["userMessage"]["content"], sample);
  EXPECT_EQ(sent.body["userMessage"]["role"], "user");
  // These references point into sent, which must outlive them.
  const json& reply = sent.body["assistantMessage"];
  EXPECT_EQ(reply["role"], "assistant");
  EXPECT_EQ(reply["conversationId"], id);
  const json& drafts = reply["metadata"]["drafts"];
  // Asserted, not just expected, because the lines below index the drafts.
  ASSERT_EQ(drafts.size(), 4u);
  // The text names no title or time of the drafts, which the user may still change.
  EXPECT_EQ(reply["content"],
            "Separei **4 tarefas** para você.\n\nRevise os horários e aprove quando estiver tudo "
            "certo.");
  EXPECT_EQ(drafts[0]["title"], "Consulta");
  EXPECT_EQ(local_minutes(drafts[0]["startDate"]), 10 * 60);
  // The blocks seen so far, as start and end in local minutes, for checking each new draft against
  // those before it.
  std::vector<std::pair<int, int>> taken;
  for (const auto& draft : drafts) {
    ASSERT_TRUE(draft["startDate"].is_string()) << draft.dump();
    EXPECT_TRUE(is_tomorrow(draft["startDate"])) << draft.dump();
    const int start = local_minutes(draft["startDate"]);
    const int end = local_minutes(draft["endDate"]);
    // No day window was set for this user, so the drafts must fit the default one, 08:00 to 22:00,
    // and start on a quarter of an hour.
    EXPECT_GE(start, 8 * 60);
    EXPECT_LE(end, 22 * 60);
    EXPECT_EQ(start % 15, 0);
    EXPECT_EQ(end - start, draft["estimate"].get<int>());
    // Blocks may touch but not overlap: after 600 to 660 a draft may start at 660, while one from
    // 645 to 675 fails both halves of the test.
    for (const auto& [s, e] : taken) EXPECT_TRUE(end <= s || start >= e) << draft.dump();
    taken.push_back({start, end});
  }
  EXPECT_LE(reply["metadata"]["suggestedReplies"].size(), 3u);
  // The preview must leave the task list empty, however complete its drafts are.
  EXPECT_EQ(as_ana("GET", "/tasks/schedules").body, json::array());

  const answer detail = as_ana("GET", "/agent/conversations/" + id);
  // The title is the first 60 characters of the message, which here end on a whole word, just
  // before "Morvela".
  EXPECT_EQ(detail.body["title"], "amanhã tenho consulta às 10h, preciso terminar a proposta do");
  ASSERT_EQ(detail.body["messages"].size(), 2u);
  EXPECT_EQ(detail.body["messages"][0]["role"], "user");
}

// Edits the proposal as a user would, commits it, and then checks the result in four places: the
// ids answered, the task list, the categories and the conversation.
TEST_F(Conversations, CommittingDraftsCreatesTasksSchedulesAndCategoriesInDraftOrder) {
  const std::string id = new_conversation();
  const answer sent = send(id, sample);
  // A copy and not a reference, since the edits below must not change the answer they came from.
  json drafts = sent.body["assistantMessage"]["metadata"]["drafts"];
  // Leaves out one time and sets the other to null, so both ways of saying "no time" are tried on
  // one draft.
  drafts[3].erase("startDate");
  drafts[3]["endDate"] = nullptr;  // the user removed this one's time
  drafts[2]["group"] = "Família";
  drafts[2]["groupColor"] = "pink";
  // The consultation moved to 14:00 in the editor.
  const local_date tomorrow = add_days(local_date_of(now_ms()), 1);
  // 14 * 60 is 840 minutes after local midnight, turned into a UTC instant for the request.
  drafts[0]["startDate"] = iso_from_ms(local_instant(tomorrow, 14 * 60));
  drafts[0]["endDate"] = iso_from_ms(local_instant(tomorrow, 15 * 60));
  const std::string source = sent.body["assistantMessage"]["id"];
  const answer committed = as_ana("POST", "/agent/conversations/" + id + "/commit-drafts",
                                  {{"sourceMessageId", source}, {"drafts", drafts}});
  ASSERT_EQ(committed.status, 200) << committed.body.dump();
  // The ids come in the order of the drafts sent, which is what lets ids[3] stand for the undated
  // one below.
  const json& ids = committed.body["createdTaskIds"];
  ASSERT_EQ(ids.size(), 4u);
  // The answer says when the approved blocks are, the edited time included, and lists no
  // actions: those are on the drafts' own message, once.
  const json& message = committed.body["message"];
  EXPECT_TRUE(message["metadata"].is_null()) << message.dump();
  const std::string content = message["content"];
  char day[8];
  std::snprintf(day, sizeof day, "%02d/%02d", tomorrow.day, tomorrow.month);
  // rfind with position 0 can match just at the start, so this checks the opening of the text.
  EXPECT_EQ(content.rfind("Pronto! Criei **4 tarefas** para você.", 0), 0u) << content;
  EXPECT_NE(content.find("\n- Consulta: " + std::string(day) + ", 14:00–15:00"), std::string::npos)
      << content;
  // The undated draft counts among the four but gets no line, as it has no time to show.
  EXPECT_EQ(content.find(drafts[3]["title"].get<std::string>()), std::string::npos) << content;

  const answer tasks = as_ana("GET", "/tasks/schedules");
  ASSERT_EQ(tasks.body.size(), 4u);
  // Tasks are matched by id because their order in the list is not part of what is tested.
  for (const auto& task : tasks.body) {
    const bool undated = task["id"] == ids[3];
    // The schedule must be null for the draft without times and present for the other three.
    EXPECT_EQ(task["schedule"].is_null(), undated) << task.dump();
    EXPECT_TRUE(task["categoryId"].is_string()) << task.dump();
    if (task["id"] == ids[0]) {
      EXPECT_EQ(task["schedule"]["startDate"], drafts[0]["startDate"]);
    }
  }
  bool family = false;
  for (const auto& category : as_ana("GET", "/categories").body) {
    if (category["name"] == "Família") family = category["color"] == "pink";
  }
  EXPECT_TRUE(family);

  // The source message now reads as done.
  const answer detail = as_ana("GET", "/agent/conversations/" + id);
  // The user's text, the proposal and the confirmation, in that order.
  ASSERT_EQ(detail.body["messages"].size(), 3u);
  const json& actions = detail.body["messages"][1]["metadata"]["actions"];
  ASSERT_EQ(actions.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(actions[i]["kind"], "task_created");
    EXPECT_EQ(actions[i]["id"], ids[i]);
    EXPECT_EQ(actions[i]["title"], drafts[i]["title"]);
  }
  // Compares the whole metadata, so the drafts and suggested replies must be gone, with the
  // actions in their place.
  EXPECT_EQ(detail.body["messages"][1]["metadata"], (json{{"actions", actions}}));
  EXPECT_EQ(detail.body["messages"][2]["content"], content);
}

// With a day from 09:00 to 18:00, a block from 09:00 to 10:00 and a pause until 10:30, the first
// free hour starts at 10:30. Ignoring the pause would give 10:00, and ignoring the block 09:00.
TEST_F(Conversations, DraftsAvoidTheUsersSchedulesPausesAndFollowTheDayWindow) {
  ASSERT_EQ(as_ana("PATCH", "/user", {{"startTime", "09:00"}, {"endTime", "18:00"}}).status, 200);
  const local_date tomorrow = add_days(local_date_of(now_ms()), 1);
  ASSERT_EQ(as_ana("POST", "/schedules",
                   {{"startTime", iso_from_ms(local_instant(tomorrow, 9 * 60))},
                    {"endTime", iso_from_ms(local_instant(tomorrow, 10 * 60))},
                    {"title", "Ocupado"}})
                .status,
            201);
  // The pause lists no weekdays and must still hold tomorrow, whichever day the test runs.
  ASSERT_EQ(as_ana("POST", "/user/routines",
                   {{"name", "Pausa"},
                    {"startTime", "10:00"},
                    {"endTime", "10:30"},
                    {"kind", "blocked"},
                    {"daysOfWeek", json::array()}})
                .status,
            201);
  const answer sent = send(new_conversation(), "amanhã estudar por 1h");
  const json& draft = sent.body["assistantMessage"]["metadata"]["drafts"][0];
  EXPECT_EQ(local_minutes(draft["startDate"]), 10 * 60 + 30);
  // The message names no group, so this one has to come from what the text says.
  EXPECT_EQ(draft["group"], "Estudos");
}

// Writing to the oldest conversation moves it to the front, so the order is first, third, second.
// With two to a page, the second is alone on page 2.
TEST_F(Conversations, AreListedByLastUseAndPaged) {
  const std::string first = new_conversation();
  const std::string second = new_conversation();
  const std::string third = new_conversation();
  ASSERT_EQ(send(first, "hoje ler 15 min").status, 200);
  const answer page1 = as_ana("GET", "/agent/conversations?page=1&limit=2");
  ASSERT_EQ(page1.status, 200);
  ASSERT_EQ(page1.body["items"].size(), 2u);
  EXPECT_EQ(page1.body["items"][0]["id"], first);
  EXPECT_EQ(page1.body["items"][1]["id"], third);
  EXPECT_EQ(page1.body["hasMore"], true);
  const answer page2 = as_ana("GET", "/agent/conversations?page=2&limit=2");
  ASSERT_EQ(page2.body["items"].size(), 1u);
  EXPECT_EQ(page2.body["items"][0]["id"], second);
  EXPECT_EQ(page2.body["hasMore"], false);
  EXPECT_EQ(page2.body["page"], 2);
  // Pages count from 1, and 0 is refused instead of being read as the first page.
  EXPECT_EQ(as_ana("GET", "/agent/conversations?page=0").status, 400);
  ASSERT_EQ(as_ana("DELETE", "/agent/conversations/" + second).status, 204);
  EXPECT_EQ(as_ana("GET", "/agent/conversations/" + second).status, 404);
}

// Another user's conversation answers as a missing one would. The requests are otherwise well
// formed, with the real source message and drafts, so ownership is what they fail on.
TEST_F(Conversations, AnotherUsersConversationAnswers404) {
  const std::string id = new_conversation();
  const answer sent = send(id, "hoje ler 15 min");
  const session bia = backend.sign_up("bia@example.com");
  const std::string path = "/agent/conversations/" + id;
  EXPECT_EQ(backend.call("GET", path, nullptr, bia.access_token).status, 404);
  EXPECT_EQ(backend.call("POST", path + "/messages", {{"content", "oi"}}, bia.access_token).status,
            404);
  EXPECT_EQ(backend
                .call("POST", path + "/commit-drafts",
                      {{"sourceMessageId", sent.body["assistantMessage"]["id"]},
                       {"drafts", sent.body["assistantMessage"]["metadata"]["drafts"]}},
                      bia.access_token)
                .status,
            404);
  EXPECT_EQ(backend.call("DELETE", path, nullptr, bia.access_token).status, 404);
  EXPECT_EQ(backend.call("GET", "/agent/conversations", nullptr, bia.access_token).body["items"],
            json::array());
}

// A commit may be sent twice, for instance after a lost answer. The repeat must give back the
// first result and add nothing.
TEST_F(Conversations, ASecondCommitOfTheSameProposalAnswersWhatTheFirstCreated) {
  const std::string id = new_conversation();
  const answer sent = send(id, sample);
  const json drafts = sent.body["assistantMessage"]["metadata"]["drafts"];
  const json request = {{"sourceMessageId", sent.body["assistantMessage"]["id"]},
                        {"drafts", drafts}};
  const std::string path = "/agent/conversations/" + id + "/commit-drafts";
  const answer first = as_ana("POST", path, request);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  // The second repeat carries a changed title, which must be ignored: the proposal is already
  // settled and its first answer stands.
  json edited = request;
  edited["drafts"][0]["title"] = "Outra coisa";
  for (const json& again : {request, edited}) {
    const answer repeated = as_ana("POST", path, again);
    ASSERT_EQ(repeated.status, 200) << repeated.body.dump();
    EXPECT_EQ(repeated.body, first.body);
  }
  EXPECT_EQ(as_ana("GET", "/tasks/schedules").body.size(), drafts.size());
  // Still three messages, so the repeats added no further confirmation.
  EXPECT_EQ(as_ana("GET", "/agent/conversations/" + id).body["messages"].size(), 3u);
}

// Each request breaks one rule and the rest of it is valid. The three reads at the end then show
// that none of them left a task, a category or a message.
TEST_F(Conversations, ARefusedCommitCreatesNothing) {
  const std::string id = new_conversation();
  const answer sent = send(id, sample);
  json drafts = sent.body["assistantMessage"]["metadata"]["drafts"];
  const std::string source = sent.body["assistantMessage"]["id"];
  const std::string path = "/agent/conversations/" + id + "/commit-drafts";
  json bad = drafts;
  // The fault is in the last draft, so a commit that stored drafts before checking them all would
  // leave the first three behind.
  bad[3]["type"] = "urgent";
  EXPECT_EQ(as_ana("POST", path, {{"sourceMessageId", source}, {"drafts", bad}}).status, 400);
  bad = drafts;
  bad[1]["endDate"] = "2000-01-01T00:00:00.000Z";
  EXPECT_EQ(as_ana("POST", path, {{"sourceMessageId", source}, {"drafts", bad}}).status, 400);
  // The user's own message exists in this conversation but proposed no drafts, so it is not found
  // as a source.
  EXPECT_EQ(as_ana("POST", path,
                   {{"sourceMessageId", sent.body["userMessage"]["id"]}, {"drafts", drafts}})
                .status,
            404);
  EXPECT_EQ(as_ana("POST", path, {{"sourceMessageId", source}, {"drafts", json::array()}}).status,
            400);
  EXPECT_EQ(as_ana("GET", "/tasks/schedules").body, json::array());
  EXPECT_EQ(as_ana("GET", "/categories").body, json::array());
  EXPECT_EQ(as_ana("GET", "/agent/conversations/" + id).body["messages"].size(), 2u);
}

// Messages that hold no task still get an answer with text, but no drafts key at all, not even an
// empty one.
TEST_F(Conversations, ConversationalMessagesGetNoDraftsAndAtMostThreeReplies) {
  const std::string id = new_conversation();
  for (const char* text : {"oi", "Quero ajustar essas tarefas", "Pode deixar assim"}) {
    const answer sent = send(id, text);
    ASSERT_EQ(sent.status, 200) << text;
    const json& metadata = sent.body["assistantMessage"]["metadata"];
    EXPECT_FALSE(metadata.contains("drafts")) << text;
    EXPECT_LE(metadata.value("suggestedReplies", json::array()).size(), 3u) << text;
    EXPECT_FALSE(sent.body["assistantMessage"]["content"].get<std::string>().empty());
  }
  // Text of nothing but spaces is refused, like content that is not a string.
  EXPECT_EQ(send(id, "   ").status, 400);
  EXPECT_EQ(as_ana("POST", "/agent/conversations/" + id + "/messages", {{"content", 3}}).status,
            400);
}

// Without the preview the answer has actions in place of drafts, and the action's id is that of
// the stored task.
TEST_F(Conversations, OutsidePreviewTheDraftsAreCreatedAtOnce) {
  const answer sent = as_ana("POST", "/agent/conversations/" + new_conversation() + "/messages",
                             {{"content", "hoje ler 15 min"}, {"previewMode", false}});
  ASSERT_EQ(sent.status, 200);
  const json& metadata = sent.body["assistantMessage"]["metadata"];
  EXPECT_FALSE(metadata.contains("drafts"));
  ASSERT_EQ(metadata["actions"].size(), 1u);
  EXPECT_EQ(as_ana("GET", "/tasks/schedules").body[0]["id"], metadata["actions"][0]["id"]);
}

// Takes the backend and the user as parameters so that a test outside the fixture can upload as
// well. The defaults describe an ordinary recording, and a test overrides just what it varies.
answer upload_to(test_backend& backend, const session& user, const std::string& audio,
                 const std::string& field = "audio", const std::string& name = "recording.webm",
                 const std::string& type = "audio/webm") {
  httplib::Client client("127.0.0.1", backend.port());
  const httplib::MultipartFormDataItems items{{field, audio, name, type}};
  auto result = client.Post("/agent/conversations/transcribe",
                            {{"Authorization", "Bearer " + user.access_token}}, items);
  answer out;
  // With no answer from the server there is no result to read, and the default answer goes back
  // for the caller's checks to fail on.
  if (!result) return out;
  out.status = result->status;
  // With exceptions off, a body that is not JSON gives a discarded value instead of throwing out
  // of the test.
  out.body = json::parse(result->body, nullptr, false);
  return out;
}

class Transcription : public Conversations {
 protected:
  answer upload(const std::string& audio, const std::string& field = "audio") {
    return upload_to(backend, ana, audio, field);
  }
};

// A transcript is registered under the SHA-256 of the audio, so the same bytes answer 503 before
// it is registered and its text afterwards.
TEST_F(Transcription, AnswersRegisteredFixturesAndOtherwise503) {
  const std::string audio = "RIFF....WAVEfmt fake audio bytes";
  const answer unknown = upload(audio);
  EXPECT_EQ(unknown.status, 503);
  EXPECT_EQ(unknown.body["message"], "A transcrição de áudio não está disponível neste servidor.");
  ASSERT_EQ(backend
                .call("POST", "/test/transcripts",
                      {{"sha256", sha256_hex(audio)}, {"text", "amanhã ler às 9h"}})
                .status,
            201);
  const answer known = upload(audio);
  EXPECT_EQ(known.status, 200);
  EXPECT_EQ(known.body, (json{{"text", "amanhã ler às 9h"}}));
  EXPECT_EQ(upload(audio, "file").status, 400);
  // 10 * 1024 * 1024 + 1 is 10485761 bytes, one more than 10 MiB.
  EXPECT_EQ(upload(std::string(10 * 1024 * 1024 + 1, 'a')).status, 413);
  EXPECT_EQ(as_ana("POST", "/agent/conversations/transcribe", {{"audio", "x"}}).status, 400);
}

// One text can answer for audio that has no transcript of its own, but a transcript registered for
// the exact bytes comes first.
TEST_F(Transcription, AnswersAnyAudioWithTheTextGivenAndListsTheUploads) {
  ASSERT_EQ(
      backend.call("POST", "/test/transcripts", {{"sha256", sha256_hex("known")}, {"text", "fixa"}})
          .status,
      201);
  ASSERT_EQ(backend.call("POST", "/test/transcripts/any", {{"text", "comprar pão amanhã"}}).status,
            204);
  EXPECT_EQ(upload_to(backend, ana, "any bytes", "audio", "recording.mp4", "audio/mp4").body,
            (json{{"text", "comprar pão amanhã"}}));
  EXPECT_EQ(upload("known").body, (json{{"text", "fixa"}}));
  EXPECT_EQ(upload("").status, 400);

  const answer uploads = backend.call("GET", "/test/transcripts/uploads");
  ASSERT_EQ(uploads.status, 200);
  // Uploads are listed in order of arrival with their size in bytes: 9 for "any bytes", 5 for
  // "known" and 0 for the empty file, which was refused with 400 but is listed all the same.
  EXPECT_EQ(uploads.body, (json::array({
                              {{"name", "recording.mp4"}, {"type", "audio/mp4"}, {"size", 9}},
                              {{"name", "recording.webm"}, {"type", "audio/webm"}, {"size", 5}},
                              {{"name", "recording.webm"}, {"type", "audio/webm"}, {"size", 0}},
                          })));

  // An explicit null takes the general text away again. Leaving the key out is an error, as the
  // 400 for an empty object shows.
  ASSERT_EQ(backend.call("POST", "/test/transcripts/any", {{"text", nullptr}}).status, 204);
  EXPECT_EQ(upload("other bytes").status, 503);
  EXPECT_EQ(backend.call("POST", "/test/transcripts/any", json::object()).status, 400);
  EXPECT_EQ(backend.call("POST", "/test/transcripts/any", {{"text", 3}}).status, 400);
}

// Outside test mode the control routes answer 404, while the upload route stays and reports that
// transcription is not available.
TEST(TranscriptionControls, ExistOnlyInTestMode) {
  test_backend backend(900, false, false);
  const session bia = backend.sign_up("bia@example.com");
  EXPECT_EQ(backend.call("POST", "/test/transcripts/any", {{"text", "x"}}).status, 404);
  EXPECT_EQ(upload_to(backend, bia, "bytes").status, 503);
  EXPECT_EQ(backend.call("GET", "/test/transcripts/uploads").status, 404);
}

}  // namespace
}  // namespace localbackend::testing
