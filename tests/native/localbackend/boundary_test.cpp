// Text and time as they cross the backend's boundary: bytes that are not UTF-8, limits counted in
// characters, instants a client can read back, and a log no request can forge lines in.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>

#include "sqlite.h"
#include "test_server.h"

namespace localbackend::testing {
namespace {

// The JSON routes must answer this text word for word, so a case that fails for another reason
// does not pass by its 400 alone.
constexpr const char* not_utf8 = "A requisição contém texto que não está em UTF-8 válido.";

// The count is in pieces, not bytes: repeated("é", 500) has 500 characters but 1000 bytes.
std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// GoogleTest builds a new fixture object for each test, so tests share neither users nor stored
// rows, and a count such as "no categories" starts from nothing.
class Boundary : public ::testing::Test {
 protected:
  answer as_ana(const std::string& method, const std::string& path, const json& body = nullptr) {
    return backend.call(method, path, body, ana.access_token);
  }
  // Sends the body as the bytes given. nlohmann's json throws by default when it serialises a
  // string that is not UTF-8, so malformed bodies cannot go through as_ana.
  answer raw_as_ana(const std::string& method, const std::string& path, const std::string& body) {
    return backend.raw(method, path, body, "application/json", ana.access_token);
  }
  // Starts a new conversation on each call. If the answer has no id the result is an empty string,
  // and the status check of the request built from it shows the failure.
  std::string conversation() { return as_ana("POST", "/agent/conversations").body.value("id", ""); }

  test_backend backend;
  // Must stay below backend: members are initialised in the order they are declared, and signing
  // up needs a running backend.
  session ana = backend.sign_up("ana@example.com");
};

// Sends malformed text by each way in, then checks that nothing was stored and that well-formed
// text outside ASCII still passes.
TEST_F(Boundary, TextThatIsNotUtf8IsRefusedWith400InBodiesPathsAndQueries) {
  struct bad_case {
    const char* method;
    std::string path;
    std::string body;
    const char* message;
  };
  const bad_case cases[] = {
      {"POST", "/categories",
       "{\"name\":\"\xFF\xFE"
       "bad\"}",
       not_utf8},
      {"POST", "/categories", "{\"name\":\"caf\xC3\"}", not_utf8},
      {"POST", "/categories", "{\"name\":\"\xED\xA0\x80\"}", not_utf8},  // an encoded surrogate
      {"POST", "/categories", "{\"name\":\"\\ud800\"}",
       "O corpo da requisição não é um JSON válido."},
      {"POST", "/categories", "{\"name\":\"\\udc00x\"}",
       "O corpo da requisição não é um JSON válido."},
      {"GET", "/categories/%FF%FE", "", not_utf8},
      {"GET", "/tasks/schedules?view=%FF", "", not_utf8},
      {"GET", "/schedules/google?startDate=%C3", "", not_utf8},
      {"GET", "/user/auth/google/poll/%FF", "", not_utf8},
  };
  for (const auto& c : cases) {
    const answer refused = raw_as_ana(c.method, c.path, c.body);
    EXPECT_EQ(refused.status, 400) << c.path << " " << c.body;
    // An answer without a message yields the empty string here, which fails the comparison instead
    // of throwing.
    EXPECT_EQ(refused.body.value("message", ""), c.message) << c.path << " " << c.body;
  }
  EXPECT_EQ(as_ana("GET", "/categories").body, json::array());
  // Valid text with accents and escapes of its own still passes.
  const answer made =
      raw_as_ana("POST", "/categories", "{\"name\":\"Sa\\u00fade \xF0\x9F\x8C\xB1\"}");
  // The name mixes a JSON escape for ú with the four raw bytes of the seedling, and both must come
  // out as the same kind of text.
  EXPECT_EQ(made.status, 201);
  EXPECT_EQ(made.body.value("name", ""), "Saúde 🌱");
  // %C3%BA is ú, the complete form of the sequence that the lone %C3 above cuts short.
  EXPECT_EQ(as_ana("GET", "/tasks/schedules?view=sa%C3%BAde").status, 200);
}

// The bad bytes sit in a multipart header here, not in JSON or the URL, so this text reaches the
// backend by a different parser.
TEST_F(Boundary, AVoiceNoteWhoseFileNameIsNotUtf8IsRefused) {
  const std::string boundary = "velunta-boundary";
  // Writes the multipart body by hand so that the file name arrives byte for byte. The boundary
  // must match the one in the content type, a blank line separates the part's headers from its
  // three bytes of audio, and the last boundary ends in two dashes.
  const auto upload = [&](const std::string& filename) {
    const std::string body =
        "--" + boundary + "\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"" +
        filename + "\"\r\nContent-Type: audio/webm\r\n\r\nsom\r\n--" + boundary + "--\r\n";
    return backend.raw("POST", "/agent/conversations/transcribe", body,
                       "multipart/form-data; boundary=" + boundary, ana.access_token);
  };
  const answer refused = upload("nota\xFF.webm");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body.value("message", ""), not_utf8);
  EXPECT_EQ(upload("nota.webm").status, 503);  // no transcript registered: as before
  const answer uploads = backend.call("GET", "/test/transcripts/uploads");
  ASSERT_EQ(uploads.status, 200);
  // Two uploads were sent but one is listed: the refused one stopped before it was recorded. The
  // size is asserted before element 0 is read.
  ASSERT_EQ(uploads.body.size(), 1u);
  EXPECT_EQ(uploads.body[0]["name"], "nota.webm");
}

TEST(GoogleSignInText, AConsentFormThatIsNotUtf8IsRefusedAndTheEmailSignsInAfterwards) {
  test_backend backend;
  // The state ties the consent form and the poll to this one sign-in, so the same value is used to
  // the end of the test.
  const std::string state = backend.call("POST", "/user/auth/google/init").body["state"];
  const answer refused = backend.consent_page("POST", "/google/consent",
                                              {{"state", state},
                                               {"decision", "approve"},
                                               {"name",
                                                "\xFF\xFE"
                                                "bad"},
                                               {"email", "gil@gmail.com"}});
  EXPECT_EQ(refused.status, 400);
  // The consent page answers text and not an object with a message, so the body is read as a
  // string and searched.
  EXPECT_NE(refused.body.get<std::string>().find("UTF-8"), std::string::npos);
  EXPECT_EQ(backend.consent_page("GET", "/google/consent?state=%FF").status, 400);
  // The refusal decided nothing: the sign-in is still pending and can be approved as it should.
  EXPECT_EQ(backend.call("GET", "/user/auth/google/poll/" + state).status, 404);
  ASSERT_EQ(backend
                .consent_page("POST", "/google/consent",
                              {{"state", state},
                               {"decision", "approve"},
                               {"name", "Gil Sá"},
                               {"email", "gil@gmail.com"}})
                .status,
            200);
  // The name comes from the second form, which shows that nothing of the refused one was kept.
  const answer login = backend.call("GET", "/user/auth/google/poll/" + state);
  ASSERT_EQ(login.status, 200);
  EXPECT_EQ(login.body["user"]["name"], "Gil Sá");
}

// Text stored before the boundary refused it: the answer that carries it cannot be written, and
// the change the request made must not stay behind either.
TEST(AnswersBuiltBeforeCommit, AnAnswerThatCannotBeWrittenLeavesNoChangeBehind) {
  test_backend backend(900, true);
  const session ana = backend.sign_up("ana@example.com");
  const answer made = backend.call(
      "POST", "/tasks",
      {{"tasks",
        {{{"title", "Velha"}, {"group", "Geral"}, {"type", "standard"}, {"status", "ToDo"}}}}},
      ana.access_token);
  ASSERT_EQ(made.status, 201);
  const std::string id = made.body[0]["id"];
  {
    // Writes to the database file directly, because the routes would refuse this title. The block
    // ends the connection's life before the backend is asked to change the same row.
    connection db = connection::open(backend.database_path());
    // The placeholders are numbered, so 1 is the id and 2 the title, whatever their order in the
    // statement.
    db.prepare("UPDATE tasks SET title = ?2 WHERE id = ?1").bind(1, id).bind(2, "Velha\xFF").run();
  }
  // The request itself is valid and touches just the status. It fails because its answer would
  // carry the whole task, with the stored title that cannot be written as JSON.
  const answer failed =
      backend.call("PATCH", "/tasks/" + id, {{"status", "Completed"}}, ana.access_token);
  EXPECT_EQ(failed.status, 500);
  // Reads through a connection of its own, so it sees what was committed to the file and not what
  // the request had in hand.
  connection db = connection::open(backend.database_path());
  auto status = db.prepare("SELECT status, conclusion_date FROM tasks WHERE id = ?1");
  status.bind(1, id);
  // The columns belong to the current row, so a row must have been stepped to before they are
  // read.
  ASSERT_TRUE(status.step());
  // The status and the conclusion date are both checked, since a change half undone would leave
  // them at odds.
  EXPECT_EQ(status.text(0), "ToDo");
  EXPECT_TRUE(status.is_null(1));
}

// Tries each limit from both sides with a two-byte character. A limit counted in bytes would
// refuse 500 times "é" as 1000, and one checked too loosely would let the 501st through.
TEST_F(Boundary, LengthLimitsCountCharactersNotBytes) {
  struct limit_case {
    const char* what;
    size_t limit;
    int accepted;  // the status of a text at the limit
    // Each case brings its own request, as the routes differ in path, method and required fields.
    // The loop below needs to know just the text to send.
    std::function<answer(const std::string&)> send;
  };
  // The title and the group are both parameters, so one can be at its limit while the other stays
  // short.
  const auto task = [&](const std::string& title, const std::string& group) {
    return as_ana(
        "POST", "/tasks",
        {{"tasks",
          {{{"title", title}, {"group", group}, {"type", "standard"}, {"status", "ToDo"}}}}});
  };
  // Each sign-up takes a new address, gente1 and then gente2, so that a refusal can come from the
  // name alone and not from an address already used.
  int sign_ups = 0;
  const limit_case cases[] = {
      {"task title", 500, 201, [&](const std::string& text) { return task(text, "Geral"); }},
      {"task group", 100, 201, [&](const std::string& text) { return task("Tarefa", text); }},
      {"category name", 100, 201,
       [&](const std::string& text) {
         return as_ana("POST", "/categories", {{"name", text}});
       }},
      {"profile name", 200, 200,
       [&](const std::string& text) {
         return as_ana("PATCH", "/user", {{"name", text}});
       }},
      {"bio", 2000, 200,
       [&](const std::string& text) {
         return as_ana("PATCH", "/user", {{"bio", text}});
       }},
      {"routine name", 200, 201,
       [&](const std::string& text) {
         return as_ana("POST", "/user/routines", {{"name", text}, {"kind", "blocked"}});
       }},
      {"sign-up name", 200, 201,
       [&](const std::string& text) {
         return backend.call("POST", "/user",
                             {{"name", text},
                              {"email", "gente" + std::to_string(++sign_ups) + "@example.com"},
                              {"password", "segredo123"}});
       }},
      {"schedule title", 500, 201,
       [&](const std::string& text) {
         return as_ana("POST", "/schedules",
                       {{"startTime", "2030-03-01T13:00:00Z"},
                        {"endTime", "2030-03-01T14:00:00Z"},
                        {"title", text}});
       }},
      // A draft at the limit passes its checks and then meets the unknown source message.
      {"draft title", 500, 404,
       [&](const std::string& text) {
         return as_ana("POST", "/agent/conversations/" + conversation() + "/commit-drafts",
                       {{"sourceMessageId", "00000000-0000-4000-8000-000000000000"},
                        {"drafts", {{{"title", text}, {"group", "Geral"}}}}});
       }},
  };
  // The text at the limit goes first and must be accepted. The same text with one more character
  // must then be refused with a message that names the limit, such as "500 caracteres".
  for (const auto& c : cases) {
    const answer at_limit = c.send(repeated("é", c.limit));
    EXPECT_EQ(at_limit.status, c.accepted) << c.what << ": " << at_limit.body.dump();
    const answer over = c.send(repeated("é", c.limit + 1));
    EXPECT_EQ(over.status, 400) << c.what;
    EXPECT_NE(over.body.value("message", "").find(std::to_string(c.limit) + " caracteres"),
              std::string::npos)
        << c.what << ": " << over.body.dump();
  }
  // A character outside the first plane counts once, too.
  EXPECT_EQ(task(repeated("🌱", 500), "Geral").status, 201);
}

// The range applies to the instant in UTC, not to the year as written: a written year 0000 can be
// accepted and a written year 9999 refused.
TEST_F(Boundary, InstantsOutsideTheYears1To9999AfterTheOffsetAreRefused) {
  const auto schedule = [&](const std::string& start, const std::string& end) {
    return as_ana("POST", "/schedules", {{"startTime", start}, {"endTime", end}, {"title", "E"}});
  };
  struct instant_case {
    std::string start;
    std::string end;
    int status;
    std::string printed_start;
  };
  // In the first case 23:00 at -22:00 is 21:00 UTC on 1 January 10000. In the third just the end
  // is out, at exactly midnight of that day. In the fourth 00:30 at +01:00 falls back to 23:30 in
  // year 0. In the sixth 23:00 of year 0 at -02:00 is 01:00 on the first day of year 1, so it is
  // accepted and printed so.
  const instant_case cases[] = {
      {"9999-12-31T23:00:00-22:00", "9999-12-31T23:30:00-22:00", 400, ""},
      {"9999-12-31T23:00:00Z", "9999-12-31T23:59:59.999+00:00", 201, "9999-12-31T23:00:00.000Z"},
      {"9999-12-31T23:30:00Z", "9999-12-31T23:30:00-00:30", 400, ""},
      {"0001-01-01T00:30:00+01:00", "0001-01-01T05:00:00Z", 400, ""},
      {"0000-06-01T10:00:00Z", "0001-01-01T05:00:00Z", 400, ""},
      {"0000-12-31T23:00:00-02:00", "0001-01-01T05:00:00Z", 201, "0001-01-01T01:00:00.000Z"},
      {"0001-01-01T00:00:00Z", "0001-01-01T00:15:00Z", 201, "0001-01-01T00:00:00.000Z"},
  };
  for (const auto& c : cases) {
    const answer made = schedule(c.start, c.end);
    EXPECT_EQ(made.status, c.status) << c.start << " " << c.end;
    if (c.status == 201) {
      EXPECT_EQ(made.body.value("startDate", ""), c.printed_start) << c.start;
    } else {
      EXPECT_NE(made.body.value("message", "").find("entre os anos 0001 e 9999"), std::string::npos)
          << c.start << " " << made.body.dump();
    }
  }
  const answer made = schedule("2030-03-01T13:00:00Z", "2030-03-01T14:00:00Z");
  ASSERT_EQ(made.status, 201);
  // Changing a block is held to the same range as creating one. Its fields are startDate and
  // endDate, and 23:00 at -23:59 is 22:59 UTC on the next day, in year 10000.
  const answer moved =
      as_ana("PUT", "/schedules/" + made.body["id"].get<std::string>(),
             {{"startDate", "2030-03-01T13:00:00Z"}, {"endDate", "9999-12-31T23:00:00-23:59"}});
  EXPECT_EQ(moved.status, 400);
}

// No answer may print a year a client cannot read back, even where the backend works the
// instant out itself.
TEST_F(Boundary, AnswersNeverPrintAYearBeyond9999) {
  // A readable instant has the 24 characters of "9999-12-31T23:00:00.000Z". Year 10000 would add a
  // character and move the first dash to index 5. Year 0 has the right shape and needs its own
  // check. Null passes, as an instant may be absent.
  const auto readable = [](const json& instant) {
    if (instant.is_null()) return true;
    const std::string text = instant.get<std::string>();
    return text.size() == 24 && text[0] >= '0' && text[0] <= '9' && text[4] == '-' &&
           text.rfind("0000-", 0) != 0;
  };
  // The calendar's range reaches a week past its start.
  const answer started = as_ana("GET", "/schedules/google/connect");
  ASSERT_EQ(started.status, 200);
  ASSERT_EQ(backend
                .call("POST", "/test/google/consent",
                      {{"state", state_of(started.body["authUrl"])}, {"decision", "approve"}})
                .status,
            200);
  // A week on from 28 December 9999 is 4 January 10000, and 3 January of year 1 is two days from
  // the lower end, so both ranges would cross an edge if they were not held back.
  for (const char* range : {"?startDate=9999-12-28T00:00:00Z", "?endDate=0001-01-03T00:00:00Z"}) {
    const answer events = as_ana("GET", std::string("/schedules/google") + range);
    ASSERT_EQ(events.status, 200) << range;
    for (const auto& event : events.body) {
      EXPECT_TRUE(readable(event["startDate"]) && readable(event["endDate"])) << event.dump();
    }
  }
  // The assistant places a draft on the last evening there is.
  const answer sent = as_ana("POST", "/agent/conversations/" + conversation() + "/messages",
                             {{"content", "reunião 31/12/9999 às 23h30"}, {"previewMode", true}});
  ASSERT_EQ(sent.status, 200) << sent.body.dump();
  const json& drafts = sent.body["assistantMessage"]["metadata"]["drafts"];
  ASSERT_EQ(drafts.size(), 1u) << sent.body.dump();
  EXPECT_TRUE(readable(drafts[0]["startDate"]) && readable(drafts[0]["endDate"]))
      << drafts[0].dump();
  // A draft has both times or neither: one that starts but has no end would not be a block.
  EXPECT_EQ(drafts[0]["startDate"].is_null(), drafts[0]["endDate"].is_null());
}

// The access log takes its lines from what requests send; none of it may pass as a line of its own
// or reach the terminal as a control sequence.
TEST(AccessLog, ControlCharactersAndOtherUnprintablesAreEscaped) {
  std::ostringstream captured;
  // Points std::clog at a string and keeps its own buffer. That buffer must be put back before
  // captured is destroyed, or later logging would write to a dead object.
  std::streambuf* const terminal = std::clog.rdbuf(captured.rdbuf());
  {
    test_backend backend(900, false, true, true);
    for (const char* path :
         {"/nada%0AGET%20/forjada%20200", "/a%0D%1B%5B2Jb", "/x%C2%85y%E2%80%A8z",
          "/bidi%E2%80%AEtxt", "/barra%5Cx0a", "/bytes%FF", "/sa%C3%BAde%20ok"}) {
      backend.raw("GET", path, "", "");
    }
    // The consent page has a listener of its own, and its lines carry the word "consent", so its
    // escaping is checked separately.
    backend.consent_page("GET", "/google/nada%0Aconsent%20GET%20/forjada%20200");
  }  // the server stops here, so every line is written
  std::clog.rdbuf(terminal);

  std::vector<std::string> lines;
  std::istringstream read(captured.str());
  for (std::string line; std::getline(read, line);) lines.push_back(line);
  std::vector<std::string> expected{
      "localbackend: GET /nada\\x0aGET /forjada 200 404",
      "localbackend: GET /a\\x0d\\x1b[2Jb 404",
      "localbackend: GET /x\\u{85}y\\u{2028}z 404",
      "localbackend: GET /bidi\\u{202e}txt 404",
      "localbackend: GET /barra\\\\x0a 404",
      "localbackend: GET /bytes\\xff 400",
      "localbackend: GET /saúde ok 404",
      "localbackend: consent GET /google/nada\\x0aconsent GET /forjada 200 404",
  };
  // A line is written once its answer is sent, so the next request may come first.
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  // Comparing the whole lists also checks their length, so a forged line would show as one too
  // many.
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace localbackend::testing
