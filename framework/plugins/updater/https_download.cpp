/*
 * Turns the caller's options into one http_request, runs it through http_exchange and gives back
 * the body bytes or an error text. The observer is passed on as it is, so the caller's callbacks
 * follow the transfer while this function deals only with the outcome.
 */
#include "updater/https_download.h"

namespace fw {

fw::result<std::vector<std::uint8_t>> https_get(const std::string& url,
                                                const download_options& options,
                                                const http_observer& observer) {
  http_request request;
  request.url = url;
  request.protocols = "https";
  request.follow_redirects = true;
  request.user_agent = options.user_agent;
  request.ca_file = options.ca_file;
  // A stalled transfer ends within a minute, a slow one at its deadline.
  request.connect_timeout = std::chrono::seconds(30);
  request.stall_limit = std::chrono::seconds(60);
  request.deadline = options.deadline;
  request.size_limit = options.size_limit;
  if (!options.accept.empty()) request.headers.push_back("Accept: " + options.accept);
  auto sent = http_exchange(request, observer);
  if (!sent) return fw::error{"could not start an HTTP transfer"};
  http_answer& answer = sent.value();
  // Tested before the general failure, so an oversized answer is reported with the limit it broke.
  if (answer.too_large) {
    return fw::error{"request to " + url + " failed: the answer is larger than " +
                     std::to_string(options.size_limit) + " bytes"};
  }
  if (answer.failure) return fw::error{"request to " + url + " failed: " + *answer.failure};
  return std::move(answer.body);
}

}  // namespace fw
