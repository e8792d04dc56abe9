#pragma once
// Instants on the wire are ISO-8601 in UTC with milliseconds and "Z"; inside they are
// milliseconds since the epoch. Day-level reasoning (the assistant's day window, the simulated
// calendars) uses the machine's local time zone, which is the planner user's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace localbackend {

using millis = std::int64_t;

constexpr millis minute_ms = 60'000;
constexpr millis hour_ms = 60 * minute_ms;
constexpr millis day_ms = 24 * hour_ms;

millis now_ms();

// The instants a client can read back: four-digit years in UTC, 0001-01-01T00:00:00.000Z to
// 9999-12-31T23:59:59.999Z.
constexpr millis earliest_instant = -62'135'596'800'000;
constexpr millis latest_instant = 253'402'300'799'999;
constexpr bool is_writable(millis instant) {
  return instant >= earliest_instant && instant <= latest_instant;
}

// "2025-03-01T12:30:00.000Z".
std::string iso_from_ms(millis instant);

// The same text held in place, for writing thousands of instants without a string for each.
class iso_text {
 public:
  explicit iso_text(millis instant);
  std::string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char, 40> chars_{};
  std::size_t size_ = 0;
};

// Accepts "YYYY-MM-DDTHH:MM[:SS[.fff]]" followed by "Z" or an offset "±HH:MM", when the instant
// is writable once the offset is applied; `fault` tells why a text was refused.
enum class iso_fault { malformed, out_of_range };
std::optional<millis> parse_iso(std::string_view text, iso_fault* fault = nullptr);

// Day times "HH:MM" (00:00 to 23:59, and 24:00 for the end of a day) as minutes of the day.
std::optional<int> parse_day_time(std::string_view text);

struct local_date {
  int year;
  int month;  // 1..12
  int day;    // 1..31
};

local_date local_date_of(millis instant);
int local_weekday(const local_date& date);  // 0 = Sunday .. 6
// The instant of a local wall-clock time; minutes may exceed a day (24:00 is the next midnight).
millis local_instant(const local_date& date, int minutes_of_day);
local_date add_days(const local_date& date, int days);

}  // namespace localbackend
