/*
 * Converts between epoch milliseconds, ISO-8601 text and local calendar dates. The UTC side does
 * its own date arithmetic: parse_iso checks the text piece by piece, counts days with
 * days_from_civil and applies the offset, while iso_text goes the other way into a fixed buffer.
 * The local side relies on the C library and the process's time zone, letting mktime normalise
 * fields that run past their range. Failed parses give an empty optional, not an exception.
 */
#include "instant.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace localbackend {
namespace {

// Reads exactly count decimal digits, with no sign or spaces. The bounds are checked here, so
// callers may pass a position past the end, and out is left untouched on failure.
bool digits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last. For
  // 1970-01-01 the year becomes 1969: era 4, year of era 369, day of year 306, day of era 135080,
  // and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With months numbered from March as 0, (153 * month + 2) / 5 is the number of days before that
  // month: 31 for April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The month must be 1 to 12, since it indexes the table.
int days_in_month(int year, int month) {
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : lengths[month - 1];
}

}  // namespace

millis now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

// Writes `value` as `width` digits, zero-padded, ending just before `end`.
void put_digits(char* end, int value, int width) {
  // Fills from the last digit backwards; a value with more digits than width would lose its
  // leading ones.
  for (int i = 0; i < width; ++i) {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

// The division rounds down for negative instants too, keeping the milliseconds within 0 to 999.
// For -1 it gives second -1 and 999 ms, that is 1969-12-31T23:59:59.999Z; plain truncation would
// give second 0 and -1 ms.
iso_text::iso_text(millis instant) {
  const std::time_t seconds =
      static_cast<std::time_t>(instant >= 0 ? instant / 1000 : (instant - 999) / 1000);
  const int ms = static_cast<int>(instant - static_cast<millis>(seconds) * 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  const int year = parts.tm_year + 1900;
  if (year < 0 || year > 9999) {
    const int written = std::snprintf(chars_.data(), chars_.size(),
                                      "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, parts.tm_mon + 1,
                                      parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, ms);
    // snprintf returns the length it wanted, which may exceed the buffer, so the size is capped to
    // what was stored.
    size_ = written < 0 ? 0 : std::min(static_cast<std::size_t>(written), chars_.size() - 1);
    return;
  }
  // "YYYY-MM-DDTHH:MM:SS.mmmZ", written without the cost of a formatted print.
  char* text = chars_.data();
  put_digits(text + 4, year, 4);
  text[4] = '-';
  put_digits(text + 7, parts.tm_mon + 1, 2);
  text[7] = '-';
  put_digits(text + 10, parts.tm_mday, 2);
  text[10] = 'T';
  put_digits(text + 13, parts.tm_hour, 2);
  text[13] = ':';
  put_digits(text + 16, parts.tm_min, 2);
  text[16] = ':';
  put_digits(text + 19, parts.tm_sec, 2);
  text[19] = '.';
  put_digits(text + 23, ms, 3);
  text[23] = 'Z';
  size_ = 24;
}

// The view points into the temporary iso_text, so it is copied into the string before that object
// goes away.
std::string iso_from_ms(millis instant) { return std::string(iso_text(instant).view()); }

std::optional<millis> parse_iso(std::string_view text, iso_fault* fault) {
  iso_fault ignored;
  iso_fault& why = fault ? *fault : ignored;
  // Set up front so that the early returns below report a malformed text. It also stays set on
  // success, so the fault means something only when no instant is returned.
  why = iso_fault::malformed;
  int year, month, day, hour, minute, second = 0, fraction_ms = 0;
  // The length test must come before the direct indexing; digits checks its own bounds. Sixteen
  // characters reach the end of the minutes.
  if (!digits(text, 0, 4, year) || text.size() < 16 || text[4] != '-' ||
      !digits(text, 5, 2, month) || text[7] != '-' || !digits(text, 8, 2, day) ||
      (text[10] != 'T' && text[10] != 't') || !digits(text, 11, 2, hour) || text[13] != ':' ||
      !digits(text, 14, 2, minute)) {
    return std::nullopt;
  }
  size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    if (!digits(text, at + 1, 2, second)) return std::nullopt;
    at += 3;
    if (at < text.size() && text[at] == '.') {
      ++at;
      int places = 0;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Digits past the third are dropped, not rounded: .1239 is 123 ms. Short fractions are
        // scaled up below, so .5 becomes 500.
        if (places < 3) fraction_ms = fraction_ms * 10 + (text[at] - '0');
        ++places;
        ++at;
      }
      if (places == 0) return std::nullopt;
      for (int p = places; p < 3; ++p) fraction_ms *= 10;
    }
  }
  int offset_minutes = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int off_h, off_m;
    if (!digits(text, at + 1, 2, off_h) || at + 3 >= text.size() || text[at + 3] != ':' ||
        !digits(text, at + 4, 2, off_m) || off_h > 23 || off_m > 59) {
      return std::nullopt;
    }
    // The sign is still at position at, so the position moves on only after this line.
    offset_minutes = (off_h * 60 + off_m) * (text[at] == '-' ? -1 : 1);
    at += 6;
  } else {
    return std::nullopt;
  }
  // Trailing text is refused, and the month range is tested before days_in_month uses it as an
  // index. A leap second, :60, is refused.
  if (at != text.size() || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
      hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  const std::int64_t days =
      days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const millis local =
      days * day_ms + hour * hour_ms + minute * minute_ms + second * 1000 + fraction_ms;
  // The offset is how far local time runs ahead of UTC, so it is subtracted: 09:30-03:00 becomes
  // 12:30Z.
  const millis instant = local - offset_minutes * minute_ms;
  // Checked after the offset, which can push a valid date over the edge: 0001-01-01T00:00+01:00
  // falls in the year before.
  if (!is_writable(instant)) {
    why = iso_fault::out_of_range;
    return std::nullopt;
  }
  return instant;
}

std::optional<int> parse_day_time(std::string_view text) {
  int hour, minute;
  if (text.size() != 5 || text[2] != ':' || !digits(text, 0, 2, hour) ||
      !digits(text, 3, 2, minute) || minute > 59) {
    return std::nullopt;
  }
  // 24:00 gives 1440, the end of the day, while 24:01 is refused.
  if (hour > 24 || (hour == 24 && minute != 0)) return std::nullopt;
  return hour * 60 + minute;
}

local_date local_date_of(millis instant) {
  const std::time_t seconds = static_cast<std::time_t>(instant / 1000);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

int local_weekday(const local_date& date) {
  const std::int64_t days = days_from_civil(date.year, static_cast<unsigned>(date.month),
                                            static_cast<unsigned>(date.day));
  // Day 0 gives 11 % 7 = 4, Thursday. Adding 11 also keeps the sum positive when days is negative:
  // day -1 gives 10 % 7 = 3.
  return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

millis local_instant(const local_date& date, int minutes_of_day) {
  std::tm parts{};
  parts.tm_year = date.year - 1900;
  parts.tm_mon = date.month - 1;
  parts.tm_mday = date.day;
  parts.tm_hour = minutes_of_day / 60;
  parts.tm_min = minutes_of_day % 60;
  // A negative flag makes mktime work out whether daylight saving applies on that date.
  parts.tm_isdst = -1;
  return static_cast<millis>(std::mktime(&parts)) * 1000;
}

local_date add_days(const local_date& date, int days) {
  std::tm parts{};
  parts.tm_year = date.year - 1900;
  parts.tm_mon = date.month - 1;
  // The day may leave the month in either direction; mktime rewrites the fields, so January 32
  // becomes February 1.
  parts.tm_mday = date.day + days;
  parts.tm_hour = 12;  // midday keeps a daylight-saving change from moving the date
  parts.tm_isdst = -1;
  std::mktime(&parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

}  // namespace localbackend
