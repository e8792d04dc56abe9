/*
 * Turns the feed's JSON text into an update_release, stopping at the first member that does not
 * hold up. parse_update_feed reads the top-level members through the text helpers, then asks
 * package_member which object holds the url and signature. The strings are copied into the
 * release, so it does not depend on the parsed JSON afterwards. The date check works on fixed
 * character positions and leaves the text as the feed wrote it.
 */
#include "updater/update_feed.h"

#include <nlohmann/json.hpp>

#include "framework/semantic_version.h"

namespace fw {
namespace {

using json = nlohmann::json;

// Reads exactly count digits, with no sign or space allowed: at 5 with count 2, "2024-05" gives 5.
// On failure value may be untouched or hold a partial number, so callers use it only after true.
bool digits_at(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// The month must be 1 to 12, as it indexes the table. February has 29 days in 2000 and 2024 but 28
// in 1900.
int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// An optional text member; null counts as absent.
fw::result<std::optional<std::string>> optional_text(const json& feed, const char* key) {
  const auto found = feed.find(key);
  if (found == feed.end() || found->is_null()) return std::optional<std::string>{};
  if (!found->is_string()) {
    return fw::error{std::string("the `") + key + "` field of the updater response is not a text"};
  }
  return std::optional<std::string>{found->get<std::string>()};
}

fw::result<std::string> required_text(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) {
    return fw::error{std::string("the `") + key + "` field was not set on the updater response"};
  }
  if (!found->is_string()) {
    return fw::error{std::string("the `") + key + "` field of the updater response is not a text"};
  }
  return found->get<std::string>();
}

// Where the package's `url` and `signature` stand: this platform's member, or the top level.
fw::result<const json*> package_member(const json& feed) {
  const auto platforms = feed.find("platforms");
  // With no platforms member the top level serves. Once there is one, a missing platform is an
  // error and the top-level url is not used instead. The returned pointer refers into feed, which
  // must outlive it.
  if (platforms == feed.end() || platforms->is_null()) return &feed;
  if (!platforms->is_object()) {
    return fw::error{"the `platforms` field of the updater response is not an object"};
  }
  const auto member = platforms->find(update_platform_key);
  if (member == platforms->end()) {
    return fw::error{"the platform `" + std::string(update_platform_key) +
                     "` was not found on the updater response"};
  }
  if (!member->is_object()) {
    return fw::error{"the platform `" + std::string(update_platform_key) +
                     "` of the updater response is not an object"};
  }
  return &*member;
}

}  // namespace

bool is_rfc3339_date_time(std::string_view text) {
  int year, month, day, hour, minute, second;
  // The order guards the indexing: the length is tested before text[4] is read. The minimum of 20
  // is 19 characters up to the seconds plus at least one for the zone.
  if (!digits_at(text, 0, 4, year) || text.size() < 20 || text[4] != '-' ||
      !digits_at(text, 5, 2, month) || text[7] != '-' || !digits_at(text, 8, 2, day) ||
      (text[10] != 'T' && text[10] != 't') || !digits_at(text, 11, 2, hour) || text[13] != ':' ||
      !digits_at(text, 14, 2, minute) || text[16] != ':' || !digits_at(text, 17, 2, second)) {
    return false;
  }
  // The month range comes before days_in_month, which relies on it. A second of 60 is let through
  // for leap seconds.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 ||
      minute > 59 || second > 60) {
    return false;
  }
  // The position just after the seconds, which exists because the text has at least 20 characters.
  std::size_t at = 19;
  if (text[at] == '.') {
    const std::size_t first = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == first) return false;
  }
  // A fraction may have used up the text: "2024-05-01T12:30:00.5" has no zone and is refused.
  if (at == text.size()) return false;
  if (text[at] == 'Z' || text[at] == 'z') return at + 1 == text.size();
  int offset_hour, offset_minute;
  // The offset must be the last six characters, which also keeps at + 3 in range. In
  // "2024-05-01T12:30:00.5-03:00" the sign is at 21, and 21 + 6 is the length, 27.
  return (text[at] == '+' || text[at] == '-') && at + 6 == text.size() &&
         digits_at(text, at + 1, 2, offset_hour) && text[at + 3] == ':' &&
         digits_at(text, at + 4, 2, offset_minute) && offset_hour <= 23 && offset_minute <= 59;
}

fw::result<update_release> parse_update_feed(std::string_view body) {
  // With exceptions off, bad JSON comes back as a discarded value, which has to be tested before
  // anything else is asked of it.
  const json feed = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (feed.is_discarded()) return fw::error{"the updater response is not valid JSON"};
  if (!feed.is_object()) return fw::error{"the updater response is not a JSON object"};

  update_release release;
  auto version = required_text(feed, "version");
  if (!version) return version.failure();
  auto parsed = parse_semantic_version(version.value());
  if (!parsed) return fw::error{"the updater response has an " + parsed.failure().text};
  release.version = std::move(version).value();
  release.parsed_version = std::move(parsed).value();

  auto notes = optional_text(feed, "notes");
  if (!notes) return notes.failure();
  release.notes = std::move(notes).value();

  auto pub_date = optional_text(feed, "pub_date");
  if (!pub_date) return pub_date.failure();
  if (pub_date.value() && !is_rfc3339_date_time(*pub_date.value())) {
    return fw::error{"the `pub_date` field of the updater response is not a valid date-time: " +
                     *pub_date.value()};
  }
  release.pub_date = std::move(pub_date).value();

  // The pointer leads into feed, so feed has to stay alive until url and signature have been read.
  auto member = package_member(feed);
  if (!member) return member.failure();
  auto url = required_text(*member.value(), "url");
  if (!url) return url.failure();
  auto signature = required_text(*member.value(), "signature");
  if (!signature) return signature.failure();
  // The signature is checked before anything is installed, but the package is still fetched
  // only over an authenticated connection.
  if (!url.value().starts_with("https://")) {
    return fw::error{"the update package address is not an https address: " + url.value()};
  }
  release.url = std::move(url).value();
  release.signature = std::move(signature).value();
  return release;
}

}  // namespace fw
