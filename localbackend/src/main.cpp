// velunta-localbackend: the stand-in backend service for local use and end-to-end tests.

#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "options.h"
#include "server.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto settings = localbackend::parse_options(args);
  if (!settings) {
    const bool help = settings.failure().text == localbackend::usage_text;
    (help ? std::cout : std::cerr) << settings.failure().text << (help ? "" : "\n");
    return help ? 0 : 2;
  }

  // Block the stop signals before any thread starts, so that only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto server = localbackend::backend_server::start(settings.value());
  if (!server) {
    std::cerr << "velunta-localbackend: " << server.failure().text << "\n";
    return 1;
  }
  std::cout << "velunta-localbackend: API on http://127.0.0.1:" << server.value()->api_port()
            << ", consent pages on https://localhost:" << server.value()->consent_port()
            << (settings.value().test_mode ? " (test mode)" : "") << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  server.value()->stop();
  return 0;
}
