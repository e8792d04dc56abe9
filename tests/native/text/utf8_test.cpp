#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace velunta::text {
namespace {

using namespace std::string_literals;

// Every boundary of the table: the lead bytes' ranges and each lead's allowed second bytes.
TEST(Utf8, SequenceLengthAcceptsExactlyTheWellFormedSequences) {
  const struct {
    std::string bytes;
    std::size_t length;
  } cases[] = {
      {"A", 1},
      {"\x7F", 1},
      {"\x80", 0},              // a continuation byte cannot lead
      {"\xC0\x80", 0},          // overlong NUL
      {"\xC1\xBF", 0},          // overlong U+007F
      {"\xC2\x80", 2},          // U+0080
      {"\xDF\xBF", 2},          // U+07FF
      {"\xC2\x41", 0},          // no continuation
      {"\xC2", 0},              // cut short
      {"\xE0\x9F\xBF", 0},      // overlong U+07FF
      {"\xE0\xA0\x80", 3},      // U+0800
      {"\xED\x9F\xBF", 3},      // U+D7FF
      {"\xED\xA0\x80", 0},      // U+D800, a surrogate
      {"\xEE\x80\x80", 3},      // U+E000
      {"\xEF\xBF\xBF", 3},      // U+FFFF
      {"\xE1\x80\x41", 0},      // third byte not a continuation
      {"\xF0\x8F\xBF\xBF", 0},  // overlong U+FFFF
      {"\xF0\x90\x80\x80", 4},  // U+10000
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"\xFF", 0},
      {"\xF1\x80\x80", 0},  // cut short
      {"\xC3\xA9rest", 2},  // only the first sequence counts
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_sequence_length(c.bytes), c.length) << testing::PrintToString(c.bytes);
  }
  EXPECT_EQ(utf8_sequence_length(""), 0u);
}

TEST(Utf8, ValidPrefixStopsAtTheFirstIllFormedByte) {
  EXPECT_EQ(utf8_valid_prefix(""), 0u);
  EXPECT_EQ(utf8_valid_prefix("Olá, João"), std::string("Olá, João").size());
  EXPECT_EQ(utf8_valid_prefix("ab\xC3\xA9\xED\xA0\x80z"), 4u);
  EXPECT_EQ(utf8_valid_prefix("ab\xE2\x82"), 2u);
}

// One U+FFFD for each longest start of a sequence that could still have been well formed; the
// byte that broke it is read again as the start of the next.
TEST(Utf8, DecodeReplacesEachIllFormedSubpartOnce) {
  const struct {
    std::string bytes;
    std::u32string decoded;
  } cases[] = {
      {"", U""},
      {"a\xC3\xA9", U"a\u00E9"},
      {"\xEF\xBB\xBFx", U"\uFEFFx"},  // the byte order mark is kept
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\xE2\x82\x41", U"\uFFFDA"},
      {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x90\x80", U"\uFFFD"},
      {"\xF0\x90\x80z", U"\uFFFDz"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},
      {"\xFF\xFE", U"\uFFFD\uFFFD"},
      {"\x80\xC2", U"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_decode(c.bytes), c.decoded) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, AppendWritesWhatDecodeReadsBackAtEveryLengthBoundary) {
  for (const char32_t c : {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000',
                           U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    append_utf8(bytes, c);
    EXPECT_EQ(utf8_sequence_length(bytes), bytes.size()) << static_cast<unsigned>(c);
    EXPECT_EQ(utf8_decode(bytes), std::u32string(1, c)) << static_cast<unsigned>(c);
  }
  std::string bytes;
  append_utf8(bytes, U'\u20AC');
  EXPECT_EQ(bytes, "\xE2\x82\xAC"s);
}

}  // namespace
}  // namespace velunta::text
