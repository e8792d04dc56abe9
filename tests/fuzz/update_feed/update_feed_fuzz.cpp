// Feeds arbitrary bytes to the update feed's reader. A feed it accepts must name an https package
// and a valid date, if any, and the release it reads, written back as a feed, must read the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "updater/update_feed.h"

namespace {

nlohmann::json as_feed(const fw::update_release& release) {
  nlohmann::json feed = {
      {"version", release.version}, {"url", release.url}, {"signature", release.signature}};
  if (release.notes) feed["notes"] = *release.notes;
  if (release.pub_date) feed["pub_date"] = *release.pub_date;
  return feed;
}

bool same_version(const fw::semantic_version& a, const fw::semantic_version& b) {
  return a.major == b.major && a.minor == b.minor && a.patch == b.patch &&
         a.pre_release == b.pre_release;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto release = fw::parse_update_feed(body);
  if (!release) return 0;

  const auto& read = release.value();
  if (!read.url.starts_with("https://") ||
      (read.pub_date && !fw::is_rfc3339_date_time(*read.pub_date))) {
    std::abort();
  }
  const auto again = fw::parse_update_feed(as_feed(read).dump());
  if (!again) std::abort();
  const auto& back = again.value();
  if (back.version != read.version || !same_version(back.parsed_version, read.parsed_version) ||
      back.notes != read.notes || back.pub_date != read.pub_date || back.url != read.url ||
      back.signature != read.signature) {
    std::abort();
  }
  return 0;
}
