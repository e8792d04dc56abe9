/*
 * Checks the conversion between milliseconds since 1970 and ISO text in both directions, from a
 * table that holds both range limits and an instant before 1970.
 */
#include "instant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using localbackend::earliest_instant;
using localbackend::iso_from_ms;
using localbackend::latest_instant;
using localbackend::millis;
using localbackend::parse_iso;

struct instant_case {
  millis instant;
  std::string text;
};

TEST(iso_from_ms, writes_every_part_zero_padded_and_reads_back) {
  const instant_case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {1'741'350'605'007, "2025-03-07T12:30:05.007Z"},
      {1'924'991'999'999, "2030-12-31T23:59:59.999Z"},
      {earliest_instant, "0001-01-01T00:00:00.000Z"},
      {latest_instant, "9999-12-31T23:59:59.999Z"},
  };
  for (const auto& [instant, text] : cases) {
    EXPECT_EQ(iso_from_ms(instant), text) << instant;
    EXPECT_EQ(parse_iso(text), instant) << text;
  }
}

TEST(iso_from_ms, writes_years_past_four_digits_in_full) {
  // One millisecond past latest_instant carries into year 10000, so the year grows to five digits;
  // only the writer is checked here.
  EXPECT_EQ(iso_from_ms(latest_instant + 1), "10000-01-01T00:00:00.000Z");
}

}  // namespace
