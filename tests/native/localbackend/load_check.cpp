// Load check of the task and schedule endpoints: many clients at once for a while, then every
// user's tasks and schedules are counted against what the clients wrote.
//
//   localbackend_load_check [--clients 50] [--seconds 20] [--db PATH|:memory:]

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server.h"

namespace {

using json = nlohmann::json;
using localbackend::iso_from_ms;
using localbackend::now_ms;

constexpr int users = 5;  // clients share accounts, so writes to one account interleave

// One instance is shared by every client thread. The counters are atomic, while first_error is a
// plain string and must be written under the mutex.
struct tally {
  std::atomic<long> requests{0};
  std::atomic<long> errors{0};
  std::mutex mutex;
  std::string first_error;

  void error(const std::string& what) {
    ++errors;
    const std::lock_guard lock(mutex);
    // Later errors are only counted, so the report shows the failure that got here first.
    if (first_error.empty()) first_error = what;
  }
};

// What one account should hold at the end. Several clients add to the same instance, hence the
// atomics.
struct expected_counts {
  std::atomic<long> tasks{0};
  std::atomic<long> schedules{0};
};

class client {
 public:
  client(int port, std::string token, tally& totals)
      : http_("127.0.0.1", port), token_(std::move(token)), totals_(totals) {
    http_.set_keep_alive(true);
    http_.set_tcp_nodelay(true);
    http_.set_read_timeout(30, 0);
  }

  // Sends the request; answers the body when the status is the expected one.
  std::optional<json> send(const std::string& method, const std::string& path, const json& body,
                           int expected) {
    const httplib::Headers headers{{"Authorization", "Bearer " + token_}};
    const std::string text = body.is_null() ? std::string() : body.dump();
    // Starts out as a failed result, so a method that matches none of the branches below is
    // reported as an error.
    httplib::Result result(nullptr, httplib::Error::Unknown);
    if (method == "GET") result = http_.Get(path, headers);
    if (method == "POST") result = http_.Post(path, headers, text, "application/json");
    if (method == "PUT") result = http_.Put(path, headers, text, "application/json");
    if (method == "PATCH") result = http_.Patch(path, headers, text, "application/json");
    if (method == "DELETE") result = http_.Delete(path, headers);
    ++totals_.requests;
    // A transport failure carries no response, so this has to be tested before the status is read.
    if (!result) {
      totals_.error(method + " " + path + ": " + httplib::to_string(result.error()));
      return std::nullopt;
    }
    if (result->status != expected) {
      totals_.error(method + " " + path + ": " + std::to_string(result->status) + " " +
                    result->body);
      return std::nullopt;
    }
    // An empty body, as with a 204, becomes a JSON null inside a filled optional, so the caller's
    // success test still passes.
    if (result->body.empty()) return json(nullptr);
    // With exceptions off, malformed text gives a discarded value instead of throwing in a client
    // thread. Callers that need a shape must test for it, as run_client does with is_array.
    return json::parse(result->body, nullptr, false);
  }

 private:
  httplib::Client http_;
  std::string token_;
  tally& totals_;
};

void run_client(int port, const std::string& token, int index,
                std::chrono::steady_clock::time_point until, tally& totals,
                expected_counts& expected) {
  client c(port, token, totals);
  long round = 0;
  while (std::chrono::steady_clock::now() < until) {
    ++round;
    const auto made =
        c.send("POST", "/tasks",
               {{"tasks",
                 {{{"title", "Carga " + std::to_string(index) + "-" + std::to_string(round)},
                   {"group", "Carga"},
                   {"type", "standard"},
                   {"estimate", 30},
                   {"status", "ToDo"}}}}},
               201);
    if (!made || !made->is_array() || made->size() != 1) continue;
    ++expected.tasks;
    const std::string id = (*made)[0]["id"];
    // Each round starts one minute further ahead: round 3 begins three minutes from now and ends
    // 1,800,000 ms, or 30 minutes, later.
    const auto start = now_ms() + round * 60'000;
    // The task exists even when its schedule is refused, so its count stays and only the schedule
    // is left uncounted.
    if (!c.send("POST", "/schedules",
                {{"startTime", iso_from_ms(start)},
                 {"endTime", iso_from_ms(start + 1'800'000)},
                 {"taskId", id}},
                201)) {
      continue;
    }
    ++expected.schedules;
    // The answers of these two updates are dropped because send already records a failure, and
    // neither changes the number of rows.
    c.send("PATCH", "/tasks/" + id, {{"status", "Completed"}}, 200);
    c.send("PUT", "/tasks/" + id, {{"title", "Carga revista"}}, 200);
    // Every third round deletes its own task, so nine successful rounds leave six tasks and six
    // schedules. The counts go down only after a confirmed 204.
    if (round % 3 == 0) {
      if (c.send("DELETE", "/tasks/" + id, nullptr, 204)) {
        --expected.tasks;
        --expected.schedules;  // the schedule goes with its task
      }
    }
    // Reads the account's whole list now and then while other clients are writing to it.
    if (round % 10 == 0) c.send("GET", "/tasks/schedules", nullptr, 200);
  }
}

// A flag given last, with no value after it, is ignored. When the value does not start with a
// number or does not fit an int, from_chars leaves the fallback in place: "--clients abc" gives
// 50.
int read_flag(const std::vector<std::string>& args, const std::string& name, int fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != name) continue;
    int value = fallback;
    std::from_chars(args[i + 1].data(), args[i + 1].data() + args[i + 1].size(), value);
    return value;
  }
  return fallback;
}

std::string read_text_flag(const std::vector<std::string>& args, const std::string& name,
                           const std::string& fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == name) return args[i + 1];
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int clients = read_flag(args, "--clients", 50);
  const int seconds = read_flag(args, "--seconds", 20);
  // The process id keeps the directories of simultaneous runs apart.
  const auto data_dir =
      std::filesystem::temp_directory_path() / ("localbackend-load-" + std::to_string(::getpid()));

  localbackend::options settings;
  // Port 0 lets the system pick a free port, so the real one is known only after start and is read
  // from api_port.
  settings.port = 0;
  settings.consent_port = 0;
  settings.data_dir = data_dir.string();
  // The default file lies inside data_dir and is removed with it at the end. The final counts
  // assume that the accounts start without tasks or schedules, which also applies to a database
  // named with --db.
  settings.database = read_text_flag(args, "--db", (data_dir / "load.sqlite3").string());
  settings.log_requests = false;
  auto server = localbackend::backend_server::start(settings);
  if (!server) {
    std::cerr << "load check: the backend did not start: " << server.failure().text << "\n";
    return 1;
  }
  const int port = server.value()->api_port();

  std::vector<std::string> tokens;
  for (int u = 0; u < users; ++u) {
    httplib::Client setup("127.0.0.1", port);
    const std::string email = "carga" + std::to_string(u) + "@example.com";
    setup.Post("/user",
               json{{"name", "Carga"}, {"email", email}, {"password", "segredo123"}}.dump(),
               "application/json");
    auto login =
        setup.Post("/user/login", json{{"email", email}, {"password", "segredo123"}}.dump(),
                   "application/json");
    // The sign-up answer is not examined; a successful login is what shows that the account can be
    // used.
    if (!login || login->status != 200) {
      std::cerr << "load check: cannot log in\n";
      return 1;
    }
    tokens.push_back(json::parse(login->body)["access_token"]);
  }

  tally totals;
  // Sized once and never grown: atomics cannot be moved, and the threads hold references to these
  // elements.
  std::vector<expected_counts> expected(users);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const auto began = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    // Clients are dealt out to the accounts in turn, so 50 clients put ten on each of the five. A
    // client gets the token and the expected counts of the same account.
    threads.emplace_back(run_client, port, tokens[i % users], i, until, std::ref(totals),
                         std::ref(expected[i % users]));
  }
  // The expected counts are final only once every thread has finished, so the comparison must come
  // after the joins.
  for (auto& thread : threads) thread.join();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  int lost = 0;
  for (int u = 0; u < users; ++u) {
    client check(port, tokens[u], totals);
    const auto tasks = check.send("GET", "/tasks/schedules", nullptr, 200);
    const auto schedules = check.send("GET", "/schedules", nullptr, 200);
    // A failed read becomes -1, which no expected count can equal, so it is reported as a mismatch
    // too.
    const long task_count = tasks ? static_cast<long>(tasks->size()) : -1;
    const long schedule_count = schedules ? static_cast<long>(schedules->size()) : -1;
    if (task_count != expected[u].tasks || schedule_count != expected[u].schedules) {
      ++lost;
      std::cerr << "user " << u << ": " << task_count << " tasks (expected " << expected[u].tasks
                << "), " << schedule_count << " schedules (expected " << expected[u].schedules
                << ")\n";
    }
  }
  // The server is stopped before its data directory is deleted.
  server.value()->stop();
  std::error_code ignored;
  // The error_code form keeps a failed cleanup from throwing and hiding the result of the run.
  std::filesystem::remove_all(data_dir, ignored);

  std::printf(
      "load check: %d clients, %.1f s, %ld requests (%.0f/s), %ld errors, %d users with lost "
      "writes\n",
      clients, elapsed, totals.requests.load(), totals.requests.load() / elapsed,
      totals.errors.load(), lost);
  if (!totals.first_error.empty()) std::printf("first error: %s\n", totals.first_error.c_str());
  return totals.errors == 0 && lost == 0 ? 0 : 1;
}
