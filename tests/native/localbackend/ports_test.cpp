// The backend's ports: one backend per port, and a port free again as soon as its backend stops.

#include <gtest/gtest.h>

#include <optional>

#include "test_server.h"

namespace localbackend::testing {
namespace {

options on_ports(const test_backend& running, int api_port, int consent_port) {
  options settings;
  settings.port = api_port;
  settings.consent_port = consent_port;
  settings.database = ":memory:";
  settings.data_dir = running.data_dir();
  settings.log_requests = false;
  return settings;
}

TEST(Ports, ASecondBackendOnAPortInUseIsRefusedAndTheFirstKeepsAnswering) {
  test_backend first;
  const std::string taken = "cannot listen on 127.0.0.1:";
  struct taken_port {
    const char* label;
    int api_port;
    int consent_port;
    int expected_port;
  };
  for (const taken_port& each : {
           taken_port{"api", first.port(), 0, first.port()},
           taken_port{"consent", 0, first.consent_port(), first.consent_port()},
       }) {
    auto second = backend_server::start(on_ports(first, each.api_port, each.consent_port));
    ASSERT_FALSE(second) << each.label;
    EXPECT_EQ(second.failure().text, taken + std::to_string(each.expected_port)) << each.label;
  }
  EXPECT_EQ(first.call("GET", "/tasks/schedules").status, 401);
}

TEST(Ports, ABackendStartsOnTheFixedPortOfOneThatServedAndStopped) {
  std::optional<test_backend> first(std::in_place);
  const session ana = first->sign_up("ana@example.com");
  // A connection the backend closes first leaves its end waiting there for a minute.
  ASSERT_EQ(
      first->call("GET", "/tasks/schedules", nullptr, ana.access_token, {{"Connection", "close"}})
          .status,
      200);
  const options again = on_ports(*first, first->port(), 0);
  first.reset();
  auto restarted = backend_server::start(again);
  ASSERT_TRUE(restarted) << restarted.failure().text;
  EXPECT_EQ(restarted.value()->api_port(), again.port);
}

}  // namespace
}  // namespace localbackend::testing
