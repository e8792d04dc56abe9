// The record rule's field readers, on a record of the test's own.
#include "records/record_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velunta::records {
namespace {

using nlohmann::json;

struct int32_record {
  std::string title;
  std::int32_t count = 0;
};

// Built on the first call and shared after that. The order of the fields matters: a record given
// as an array is read by position, title first and count second.
const record_shape<int32_record>& int32_shape() {
  static const record_shape<int32_record> shape{
      "Counted",
      {text_field("title", &int32_record::title), int32_field("count", &int32_record::count)}};
  return shape;
}

// Both ends of the 32-bit range pass and the next number on each side fails. The largest unsigned
// 64-bit number is there because a cast would turn it into -1, which is in range.
TEST(int32_field, accepts_whole_numbers_within_32_bits_only) {
  struct row {
    json count;
    std::string error;
  };
  // An empty error marks a row that must be accepted.
  const row rows[] = {
      {0, ""},
      {2147483647, ""},
      {-2147483648LL, ""},
      {2147483648LL, "invalid value: integer `2147483648`, expected i32"},
      {-2147483649LL, "invalid value: integer `-2147483649`, expected i32"},
      {18446744073709551615ULL, "invalid value: integer `18446744073709551615`, expected i32"},
      {12.5, "invalid type: floating point `12.5`, expected i32"},
      {"3", "invalid type: string \"3\", expected i32"},
  };
  for (const row& r : rows) {
    const auto read = read_record_value(int32_shape(), json::array({"t", r.count}));
    if (r.error.empty()) {
      ASSERT_TRUE(read) << r.count;
      // The input is read as 64 bits, so a value cut down to 32 bits would not compare equal.
      EXPECT_EQ(read.value().count, r.count.get<std::int64_t>());
    } else {
      ASSERT_FALSE(read) << r.count;
      EXPECT_EQ(read.failure().text, r.error);
    }
  }
}

// Column 22 is where the value starts, after the 21 characters up to the colon. The lone minus is
// reported at column 23, where a digit should follow. 12.0 is refused though it is whole, and
// 4294967296 would wrap to 0 in 32 bits.
TEST(int32_field, text_input_applies_the_same_rule_with_positions) {
  struct row {
    std::string text;
    std::string error;
  };
  const row rows[] = {
      {R"({"title":"t","count":-7})", ""},
      {R"({"title":"t","count":12.0})",
       "invalid type: floating point `12.0`, expected i32 at line 1 column 22"},
      {R"({"title":"t","count":1e2})",
       "invalid type: floating point `100.0`, expected i32 at line 1 column 22"},
      {R"({"title":"t","count":4294967296})",
       "invalid value: integer `4294967296`, expected i32 at line 1 column 22"},
      {R"({"title":"t","count":-})", "invalid number at line 1 column 23"},
      {R"({"title":"t","count":null})", "invalid type: null, expected i32 at line 1 column 22"},
  };
  for (const row& r : rows) {
    const auto read = read_record_text(int32_shape(), r.text);
    if (r.error.empty()) {
      ASSERT_TRUE(read) << r.text;
      // Only the first row is accepted, so its value can be written out here.
      EXPECT_EQ(read.value().count, -7);
    } else {
      ASSERT_FALSE(read) << r.text;
      EXPECT_EQ(read.failure().text, r.error);
    }
  }
}

}  // namespace
}  // namespace velunta::records
