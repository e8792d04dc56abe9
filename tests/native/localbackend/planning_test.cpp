/*
 * Exercises the task, schedule and category endpoints through requests to a backend that the
 * fixture creates anew for each test, along with a signed-up user, Ana. The fixture's helpers
 * create rows as Ana and hand back their ids, and task() reads a task back from the list, so a
 * test checks what a later request sees as well as the direct answer. The tests cover ownership,
 * the link between a task's group and its category, the single schedule of a task, input checks
 * and the exact fields of the lists.
 */
#include <gtest/gtest.h>

#include "test_server.h"

namespace localbackend::testing {
namespace {

// The estimate is a json value so that a test can also send null or text of the wrong type, such
// as "trinta".
json task_item(const std::string& title, const std::string& group, json estimate = 30,
               const std::string& type = "standard") {
  return {{"title", title},
          {"group", group},
          {"type", type},
          {"estimate", estimate},
          {"status", "ToDo"}};
}

class Planning : public ::testing::Test {
 protected:
  // Sends the request with Ana's token. A body left out is passed on as JSON null.
  answer as_ana(const std::string& method, const std::string& path, const json& body = nullptr) {
    return backend.call(method, path, body, ana.access_token);
  }
  std::string make_task(const std::string& title, const std::string& group = "Geral") {
    const answer made = as_ana("POST", "/tasks", {{"tasks", {task_item(title, group)}}});
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. The test goes on after a failure, so the next line indexes the body only on a
    // 201.
    EXPECT_EQ(made.status, 201) << made.body.dump();
    return made.status == 201 ? made.body[0]["id"].get<std::string>() : std::string();
  }
  std::string make_category(const std::string& name, json color = nullptr) {
    json body{{"name", name}};
    // The color key is left out unless the caller gave one, so a category made without a color
    // sends no null.
    if (!color.is_null()) body["color"] = color;
    const answer made = as_ana("POST", "/categories", body);
    EXPECT_EQ(made.status, 201) << made.body.dump();
    return made.body.value("id", "");
  }
  // Finds the task by searching Ana's full list, so its category and schedule appear as the list
  // shows them. An id that is not there gives JSON null.
  json task(const std::string& id) {
    // The loop binds to a data member of the temporary answer, which keeps the whole answer alive
    // until the loop ends.
    for (const auto& item : as_ana("GET", "/tasks/schedules").body) {
      if (item["id"] == id) return item;
    }
    return nullptr;
  }

  // Must be declared before ana, whose initializer signs up through it; members are built in
  // declaration order.
  test_backend backend;
  session ana = backend.sign_up("ana@example.com");
};

TEST_F(Planning, TwoUsersCannotSeeOrTouchEachOthersData) {
  const session bia = backend.sign_up("bia@example.com");
  const std::string task_id = make_task("Relatório");
  const std::string category_id = make_category("Trabalho");
  const answer schedule = as_ana("POST", "/schedules",
                                 {{"startTime", "2030-01-10T10:00:00.000Z"},
                                  {"endTime", "2030-01-10T11:00:00.000Z"},
                                  {"title", "Dentista"}});
  ASSERT_EQ(schedule.status, 201);
  const std::string schedule_id = schedule.body["id"];

  // Gives only the status. The list checks below need the body and so call the backend directly.
  const auto as_bia = [&](const std::string& method, const std::string& path,
                          const json& body = nullptr) {
    return backend.call(method, path, body, bia.access_token).status;
  };
  // Bia's lists are empty arrays, while naming one of Ana's ids below answers 404, so another
  // user's row looks the same as one that does not exist.
  EXPECT_EQ(backend.call("GET", "/tasks/schedules", nullptr, bia.access_token).body, json::array());
  EXPECT_EQ(backend.call("GET", "/schedules", nullptr, bia.access_token).body, json::array());
  EXPECT_EQ(backend.call("GET", "/categories", nullptr, bia.access_token).body, json::array());
  EXPECT_EQ(as_bia("PATCH", "/tasks/" + task_id, {{"status", "Completed"}}), 404);
  EXPECT_EQ(as_bia("PUT", "/tasks/" + task_id, {{"title", "x"}}), 404);
  EXPECT_EQ(as_bia("DELETE", "/tasks/" + task_id), 404);
  // An empty change to one's own schedule is accepted, as a later test shows, so this 404 comes
  // from the schedule belonging to Ana.
  EXPECT_EQ(as_bia("PUT", "/schedules/" + schedule_id, json::object()), 404);
  EXPECT_EQ(as_bia("DELETE", "/schedules/" + schedule_id), 404);
  EXPECT_EQ(as_bia("PATCH", "/categories/" + category_id, {{"name", "Meu"}}), 404);
  EXPECT_EQ(as_bia("DELETE", "/categories/" + category_id), 404);
  // The times are valid and the task exists; what rules it out is that the task is not Bia's.
  EXPECT_EQ(as_bia("POST", "/schedules",
                   {{"startTime", "2030-01-10T10:00:00Z"},
                    {"endTime", "2030-01-10T11:00:00Z"},
                    {"taskId", task_id}}),
            404);
  // Bia cannot point her own task at Ana's category either.
  const answer bias =
      backend.call("POST", "/tasks", {{"tasks", {task_item("Dela", "Casa")}}}, bia.access_token);
  EXPECT_EQ(as_bia("PUT", "/tasks/" + bias.body[0]["id"].get<std::string>(),
                   {{"categoryId", category_id}}),
            404);

  // After all the refused attempts, Ana's task is still there with its title unchanged.
  EXPECT_EQ(as_ana("GET", "/tasks/schedules").body.size(), 1u);
  EXPECT_EQ(task(task_id)["title"], "Relatório");
}

TEST_F(Planning, TasksAreCreatedInOrderListedNewestFirstAndTemporaryIdsAnswer404) {
  const answer made =
      as_ana("POST", "/tasks",
             {{"tasks",
               {task_item("Primeira", "Geral"), task_item("Segunda", "Geral", nullptr, "quick")}}});
  // Fatal checks, because the lines below index into the array.
  ASSERT_EQ(made.status, 201);
  ASSERT_EQ(made.body.size(), 2u);
  EXPECT_EQ(made.body[0]["title"], "Primeira");
  EXPECT_EQ(made.body[1]["title"], "Segunda");
  EXPECT_TRUE(made.body[1]["estimate"].is_null());
  const answer list = as_ana("GET", "/tasks/schedules");
  ASSERT_EQ(list.body.size(), 2u);
  // Both tasks came from one request, and the list still puts the later item of that request
  // first.
  EXPECT_EQ(list.body[0]["title"], "Segunda");
  EXPECT_TRUE(list.body[0]["schedule"].is_null());
  EXPECT_TRUE(list.body[0]["conclusionDate"].is_null());
  // An id that is not in the server's form is treated as not found, with 404 and not 400, for
  // every method that takes a task id.
  for (const char* method : {"PATCH", "PUT", "DELETE"}) {
    EXPECT_EQ(
        as_ana(method, "/tasks/temp-3f1c2b9e-1111-4222-8333-444455556666", {{"status", "ToDo"}})
            .status,
        404);
  }
}

TEST_F(Planning, CompletingSetsTheConclusionDateAndReopeningClearsIt) {
  // Created with a null estimate so that the answer to the status change can be checked for
  // leaving the field out.
  const answer made = as_ana("POST", "/tasks", {{"tasks", {task_item("Ler", "Geral", nullptr)}}});
  const std::string id = made.body[0]["id"];
  const answer done = as_ana("PATCH", "/tasks/" + id, {{"status", "Completed"}});
  ASSERT_EQ(done.status, 200);
  EXPECT_EQ(done.body["status"], "Completed");
  // The page reads the estimate of this answer as a number or absent; null would fail it.
  EXPECT_FALSE(done.body.contains("estimate"));
  EXPECT_TRUE(task(id)["conclusionDate"].is_string());
  ASSERT_EQ(as_ana("PATCH", "/tasks/" + id, {{"status", "ToDo"}}).status, 200);
  EXPECT_TRUE(task(id)["conclusionDate"].is_null());
  // "Done" is not an accepted status. The next line shows that PATCH refuses a body with a title
  // in it even when its status is valid; titles are changed with PUT.
  EXPECT_EQ(as_ana("PATCH", "/tasks/" + id, {{"status", "Done"}}).status, 400);
  EXPECT_EQ(as_ana("PATCH", "/tasks/" + id, {{"status", "ToDo"}, {"title", "x"}}).status, 400);
}

TEST_F(Planning, GroupAndCategoryStayInStep) {
  const std::string work = make_category("Trabalho", "blue");
  // A group naming a category (ignoring case) links it and takes its spelling.
  const std::string linked = make_task("Relatório", "trabalho");
  EXPECT_EQ(task(linked)["categoryId"], work);
  EXPECT_EQ(task(linked)["group"], "Trabalho");
  EXPECT_EQ(task(linked)["category"]["color"], "blue");

  // A task moved to a name that is not a category yet is linked once the category appears.
  const std::string early = make_task("Consulta", "Saúde");
  EXPECT_TRUE(task(early)["categoryId"].is_null());
  // The match with "Saúde" has to ignore case for the accented letter as well, so lowering ASCII
  // letters alone would not link the task.
  const std::string health = make_category("SAÚDE");
  EXPECT_EQ(task(early)["categoryId"], health);
  EXPECT_EQ(task(early)["group"], "SAÚDE");

  // Renaming a category renames its tasks' group.
  ASSERT_EQ(as_ana("PATCH", "/categories/" + work, {{"name", "Escritório"}}).status, 200);
  EXPECT_EQ(task(linked)["group"], "Escritório");

  // Moving by id takes the category's name; moving by name relinks or unlinks.
  ASSERT_EQ(as_ana("PUT", "/tasks/" + linked, {{"categoryId", health}}).status, 200);
  EXPECT_EQ(task(linked)["group"], "SAÚDE");
  ASSERT_EQ(as_ana("PUT", "/tasks/" + linked, {{"group", "Lazer"}}).status, 200);
  EXPECT_EQ(task(linked)["group"], "Lazer");
  EXPECT_TRUE(task(linked)["categoryId"].is_null());
  // An unknown category id is answered as not found and not as a badly formed request.
  EXPECT_EQ(as_ana("PUT", "/tasks/" + linked, {{"categoryId", "temp-1"}}).status, 404);
}

TEST_F(Planning, ATaskHasOneScheduleThatGoesWithIt) {
  const std::string id = make_task("Escrever");
  const json first{{"startTime", "2030-03-01T13:00:00.000Z"},
                   {"endTime", "2030-03-01T14:00:00.000Z"},
                   {"taskId", id}};
  const answer one = as_ana("POST", "/schedules", first);
  ASSERT_EQ(one.status, 201);
  EXPECT_EQ(one.body["taskId"], id);
  EXPECT_EQ(one.body["startDate"], "2030-03-01T13:00:00.000Z");
  EXPECT_TRUE(one.body.contains("title") && one.body.contains("type"));
  // A second POST for the same task takes the place of the first schedule. The times carry an
  // offset: 13:00 at -03:00 is stored and answered as 16:00 UTC.
  const answer two = as_ana("POST", "/schedules",
                            {{"startTime", "2030-03-02T13:00:00-03:00"},
                             {"endTime", "2030-03-02T13:30:00-03:00"},
                             {"taskId", id}});
  ASSERT_EQ(two.status, 201);
  EXPECT_EQ(two.body["startDate"], "2030-03-02T16:00:00.000Z");
  // One row is left after two successful POSTs, and the task points to the one answered last.
  EXPECT_EQ(as_ana("GET", "/schedules").body.size(), 1u);
  EXPECT_EQ(task(id)["schedule"]["id"], two.body["id"]);

  // Creation takes startTime and endTime, whereas changes and answers use startDate and endDate.
  // Only the end is sent here; 17:00 is accepted against the stored start of 16:00.
  ASSERT_EQ(as_ana("PUT", "/schedules/" + two.body["id"].get<std::string>(),
                   {{"endDate", "2030-03-02T17:00:00.000Z"}})
                .status,
            200);
  EXPECT_EQ(task(id)["schedule"]["endDate"], "2030-03-02T17:00:00.000Z");
  // A change with no fields is accepted.
  EXPECT_EQ(as_ana("PUT", "/schedules/" + two.body["id"].get<std::string>(), json::object()).status,
            200);

  // Deleting the task must remove its schedule as well, leaving the schedule list empty.
  ASSERT_EQ(as_ana("DELETE", "/tasks/" + id).status, 204);
  EXPECT_EQ(as_ana("GET", "/schedules").body, json::array());
}

// The lists are written out row by row: each record has the fields the page reads, no more, and
// any text comes back as it was sent.
TEST_F(Planning, ListsCarryEveryFieldAndTextAsSent) {
  // Holds characters that JSON must escape (quotes, a backslash, a newline, a tab, a control
  // character) along with accented letters, an emoji and a closing tag. The space after \x01 ends
  // the hex escape; without it the letters that follow would be read as more digits.
  const std::string tricky = "Ligar \"já\" \\ ok\n\tfim \x01 café 🎉 </script>";
  const std::string category_id = make_category("Saúde", "green");
  const std::string plain = make_task(tricky, "Sem categoria");
  const std::string linked = make_task("Consulta", "saúde");
  ASSERT_EQ(as_ana("POST", "/schedules",
                   {{"startTime", "2030-03-01T13:00:00.000Z"},
                    {"endTime", "2030-03-01T14:00:00.000Z"},
                    {"taskId", linked}})
                .status,
            201);
  // A schedule without a task. Its type names the category, which is enough to link the two, as
  // the color checked further down shows.
  ASSERT_EQ(as_ana("POST", "/schedules",
                   {{"startTime", "2030-03-01T15:00:00.000Z"},
                    {"endTime", "2030-03-01T16:00:00.000Z"},
                    {"title", tricky},
                    {"type", "Saúde"}})
                .status,
            201);

  // Objects list their keys in alphabetical order, whatever order they were sent in, so the
  // expected lists below must be sorted the same way.
  const auto keys = [](const json& object) {
    std::vector<std::string> names;
    for (const auto& [key, value] : object.items()) names.push_back(key);
    return names;
  };
  const std::vector<std::string> task_keys{
      "categoryId", "comment", "conclusionDate", "createdAt", "estimate",  "group", "id",
      "schedule",   "status",  "title",          "type",      "updatedAt", "userId"};
  const json tasks = as_ana("GET", "/tasks/schedules").body;
  ASSERT_EQ(tasks.size(), 2u);
  // Newest first: the task linked to the category was created second and so comes at index 0.
  const json& with_category = tasks[0];
  const json& without = tasks[1];
  EXPECT_EQ(keys(without), task_keys);
  EXPECT_EQ(without["title"], tricky);
  EXPECT_EQ(without["id"], plain);
  EXPECT_TRUE(without["schedule"].is_null() && without["categoryId"].is_null());
  EXPECT_EQ(without["estimate"], 30);
  // A linked task has one more key than the others. "category" sorts before "categoryId", so it
  // goes at the front.
  std::vector<std::string> linked_keys{"category"};
  linked_keys.insert(linked_keys.end(), task_keys.begin(), task_keys.end());
  EXPECT_EQ(keys(with_category), linked_keys);
  EXPECT_EQ(with_category["category"],
            (json{{"id", category_id}, {"name", "Saúde"}, {"color", "green"}}));
  EXPECT_EQ(with_category["group"], "Saúde");
  // The schedule nested in a task is a shorter record than the one in the schedule list: six
  // fields, with no title, type or task id.
  EXPECT_EQ(keys(with_category["schedule"]),
            (std::vector<std::string>{"categoryId", "createdAt", "endDate", "id", "startDate",
                                      "updatedAt"}));
  // The schedule was posted without a type, so this category can only have come from its task.
  EXPECT_EQ(with_category["schedule"]["categoryId"], category_id);
  EXPECT_EQ(with_category["schedule"]["endDate"], "2030-03-01T14:00:00.000Z");

  const json schedules = as_ana("GET", "/schedules").body;
  ASSERT_EQ(schedules.size(), 2u);
  // The schedule without a task comes second; it starts two hours after the other and was also
  // created after it.
  const json& free_standing = schedules[1];
  EXPECT_EQ(keys(free_standing),
            (std::vector<std::string>{"category", "categoryId", "createdAt", "endDate", "id",
                                      "isCanceled", "startDate", "taskId", "title", "type",
                                      "updatedAt", "userId"}));
  EXPECT_EQ(free_standing["title"], tricky);
  EXPECT_TRUE(free_standing["taskId"].is_null());
  EXPECT_EQ(free_standing["isCanceled"], false);
  EXPECT_EQ(free_standing["category"]["color"], "green");
  EXPECT_EQ(schedules[0]["taskId"], linked);

  const json categories = as_ana("GET", "/categories").body;
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(keys(categories[0]), (std::vector<std::string>{"color", "createdAt", "id", "isDefault",
                                                           "name", "updatedAt", "userId"}));
  EXPECT_EQ(categories[0]["userId"], ana.user_id);
}

TEST_F(Planning, DeletingAScheduleLeavesTheTaskInTheBacklog) {
  const std::string id = make_task("Planejar");
  const answer made = as_ana(
      "POST", "/schedules",
      {{"startTime", "2030-03-01T13:00:00Z"}, {"endTime", "2030-03-01T14:00:00Z"}, {"taskId", id}});
  // The opposite direction of the link: deleting a task removes its schedule, but deleting the
  // schedule only empties that field of the task.
  ASSERT_EQ(as_ana("DELETE", "/schedules/" + made.body["id"].get<std::string>()).status, 204);
  EXPECT_TRUE(task(id)["schedule"].is_null());
}

TEST_F(Planning, ScheduleTimesAreChecked) {
  const answer made = as_ana("POST", "/schedules",
                             {{"startTime", "2030-03-01T13:00:00Z"},
                              {"endTime", "2030-03-01T14:00:00Z"},
                              {"title", "Evento"},
                              {"type", "Pessoal"}});
  ASSERT_EQ(made.status, 201);
  EXPECT_TRUE(made.body["taskId"].is_null());
  EXPECT_EQ(made.body["title"], "Evento");
  EXPECT_EQ(made.body["type"], "Pessoal");
  EXPECT_EQ(made.body["isCanceled"], false);
  // The valid schedule, from 13:00 to 14:00, is the one the PUT cases below try to change.
  const std::string id = made.body["id"];
  struct bad_case {
    const char* method;
    std::string path;
    json body;
  };
  // The POST cases are an end before the start, text that is not a time, a day that does not exist
  // (30 February) and a missing start. The PUT cases send one side only, so it has to be compared
  // with the stored one: an end of 12:00 falls before the stored 13:00, and a start of 15:00 falls
  // after the stored 14:00. The last one tries a title, which this change does not accept.
  const bad_case cases[] = {
      {"POST",
       "/schedules",
       {{"startTime", "2030-03-01T14:00:00Z"}, {"endTime", "2030-03-01T13:00:00Z"}}},
      {"POST", "/schedules", {{"startTime", "amanhã"}, {"endTime", "2030-03-01T13:00:00Z"}}},
      {"POST",
       "/schedules",
       {{"startTime", "2030-02-30T10:00:00Z"}, {"endTime", "2030-03-01T13:00:00Z"}}},
      {"POST", "/schedules", {{"endTime", "2030-03-01T13:00:00Z"}}},
      {"PUT", "/schedules/" + id, {{"endDate", "2030-03-01T12:00:00Z"}}},
      {"PUT", "/schedules/" + id, {{"startDate", "2030-03-01T15:00:00Z"}}},
      {"PUT", "/schedules/" + id, {{"title", "Outro"}}},
  };
  for (const auto& c : cases) {
    const answer refused = as_ana(c.method, c.path, c.body);
    EXPECT_EQ(refused.status, 400) << c.body.dump();
    EXPECT_FALSE(refused.body.value("message", "").empty());
  }
  // The refused changes left the stored start as it was.
  EXPECT_EQ(as_ana("GET", "/schedules").body[0]["startDate"], "2030-03-01T13:00:00.000Z");
}

TEST_F(Planning, CategoriesAreListedInPortugueseOrder) {
  for (const char* name : {"Zebra", "Ábaco", "abacaxi", "Casa"}) make_category(name);
  std::vector<std::string> names;
  for (const auto& category : as_ana("GET", "/categories").body) names.push_back(category["name"]);
  // Case and accents do not decide the order: "abacaxi" and "Ábaco" agree up to "abac", then "a"
  // comes before "o". Sorting by bytes would give Casa, Zebra, abacaxi, Ábaco.
  EXPECT_EQ(names, (std::vector<std::string>{"abacaxi", "Ábaco", "Casa", "Zebra"}));
}

TEST_F(Planning, CategoryClashesAndUseAreRefusedWith409) {
  const std::string work = make_category("Trabalho");
  const std::string home = make_category("Casa");
  EXPECT_EQ(as_ana("POST", "/categories", {{"name", "trabalho"}}).status, 409);
  // The name is compared after trimming the spaces and ignoring case, so it still clashes with
  // "Trabalho".
  const answer clash = as_ana("PATCH", "/categories/" + home, {{"name", " TRABALHO "}});
  EXPECT_EQ(clash.status, 409);
  EXPECT_EQ(clash.body["message"], "Já existe uma categoria com esse nome.");
  // A category does not clash with itself, so changing only the case of its own name is allowed.
  EXPECT_EQ(as_ana("PATCH", "/categories/" + work, {{"name", "trabalho"}}).status, 200);

  const std::string id = make_task("Relatório", "Trabalho");
  // A task in the category blocks its deletion. The event below shows that a schedule alone,
  // linked through its type, does the same.
  EXPECT_EQ(as_ana("DELETE", "/categories/" + work).status, 409);
  const answer event = as_ana("POST", "/schedules",
                              {{"startTime", "2030-03-01T13:00:00Z"},
                               {"endTime", "2030-03-01T14:00:00Z"},
                               {"type", "Casa"}});
  EXPECT_EQ(event.body["categoryId"], home);
  EXPECT_EQ(as_ana("DELETE", "/categories/" + home).status, 409);
  ASSERT_EQ(as_ana("DELETE", "/tasks/" + id).status, 204);
  // The same deletion succeeds once the task that used the category is gone.
  EXPECT_EQ(as_ana("DELETE", "/categories/" + work).status, 204);
  EXPECT_EQ(as_ana("GET", "/categories").body.size(), 1u);
}

TEST_F(Planning, AtMostOneCategoryIsTheDefault) {
  const std::string a = make_category("A");
  const std::string b = make_category("B");
  ASSERT_EQ(as_ana("PATCH", "/categories/" + a, {{"isDefault", true}}).body["isDefault"], true);
  ASSERT_EQ(as_ana("PATCH", "/categories/" + b, {{"isDefault", true}}).status, 200);
  const answer list = as_ana("GET", "/categories");
  // The list is sorted by name, so index 0 is A, which lost the mark when B received it.
  EXPECT_EQ(list.body[0]["isDefault"], false);
  EXPECT_EQ(list.body[1]["isDefault"], true);
  // Colors come from a fixed set: "magenta" is refused and "teal" is accepted.
  EXPECT_EQ(as_ana("PATCH", "/categories/" + a, {{"color", "magenta"}}).status, 400);
  EXPECT_EQ(as_ana("PATCH", "/categories/" + a, {{"color", "teal"}}).body["color"], "teal");
}

TEST_F(Planning, ARefusedRequestWritesNothing) {
  // The first item is valid and the second is not. The whole request is refused, and the empty
  // list at the end of the test shows that the valid item was not stored either.
  const answer refused =
      as_ana("POST", "/tasks",
             {{"tasks", {task_item("Boa", "Geral"), task_item("Ruim", "Geral", "trinta")}}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body["message"], "O campo \"estimate\" deve ser um número inteiro ou nulo.");
  // Further refused bodies: tasks that is not a list, an item with an unknown field, an empty
  // title and an unknown type.
  for (const json& bad : {json{{"tasks", "x"}}, json{{"tasks", {{{"title", "t"}, {"owner", "x"}}}}},
                          json{{"tasks", {task_item("", "Geral")}}},
                          json{{"tasks", {task_item("T", "G", 30, "big")}}}}) {
    EXPECT_EQ(as_ana("POST", "/tasks", bad).status, 400) << bad.dump();
  }
  EXPECT_EQ(as_ana("GET", "/tasks/schedules").body, json::array());
}

}  // namespace
}  // namespace localbackend::testing
