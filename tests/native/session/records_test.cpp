// The record reading rule and the compact writer of the session records.

#include <gtest/gtest.h>

#include <string>

#include "session/auth_records.h"

namespace velunta::session {
namespace {

using nlohmann::json;

// The accepted cases in both tables spell these values, so an empty error text can stand for
// equality with this one record. Its user part has the order id, name, email, which the array form
// of a user follows too.
const AuthData plain_record{"tok", "ref", {"u-1", "Ana", "ana@example.com"}};

struct text_case {
  // Becomes the end of the generated test name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char* label;
  std::string text;
  std::string error;  // empty: reads as plain_record
};

// GoogleTest finds this overload by the argument's type and prints the input text when a case
// fails, in place of the raw bytes of the struct.
void PrintTo(const text_case& c, std::ostream* out) { *out << c.text; }

class auth_data_text : public testing::TestWithParam<text_case> {};

// The ASSERT lines end the body before value() or failure() is asked of a result that does not
// hold it. The error is compared whole, so a change of wording or of position in the parser shows
// here.
TEST_P(auth_data_text, reads_or_fails_with_the_located_text) {
  const text_case& c = GetParam();
  const auto read = parse_auth_data(c.text);
  if (c.error.empty()) {
    ASSERT_TRUE(read) << read.failure().text;
    EXPECT_EQ(read.value(), plain_record);
  } else {
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().text, c.error);
  }
}

// Lines and columns count from 1. A wrong type or a repeated member is placed at its first
// character: in {"token":"a","token":"b"} the second name opens at column 14. A missing field or a
// short array is placed at the closing bracket, so {"token":"a"} gives column 13. Input that ends
// too soon is placed one past its end: the 11 characters of the cut text give column 12. Columns
// count characters and not bytes: the 1 in the last case is at column 19, although two letters
// before it take two bytes each in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    cases, auth_data_text,
    testing::Values(
        text_case{
            "object",
            R"({"token":"tok","refresh_token":"ref","user":{"id":"u-1","name":"Ana","email":"ana@example.com"}})",
            ""},
        text_case{"array_form_with_user_array",
                  R"( ["tok", "ref", ["u-1", "Ana", "ana@example.com"]] )", ""},
        text_case{"array_form_with_user_object",
                  R"(["tok","ref",{"email":"ana@example.com","name":"Ana","id":"u-1"}])", ""},
        text_case{
            "members_in_any_order_with_whitespace",
            "\r\n\t{ \"user\" : {\"name\":\"Ana\",\"email\":\"ana@example.com\",\"id\":\"u-1\"},\n"
            "  \"refresh_token\": \"ref\", \"token\": \"tok\" }\n",
            ""},
        text_case{
            "extra_members_skipped_whatever_they_hold",
            R"({"x":{"a":[1,2,{"b":null}]},"token":"tok","refresh_token":"ref","user":{"id":"u-1","name":"Ana","email":"ana@example.com","role":["admin",true,-1.5e3]},"y":"z"})",
            ""},
        text_case{
            "member_names_are_case_sensitive",
            R"({"Token":"x","token":"tok","refresh_token":"ref","user":{"id":"u-1","name":"Ana","email":"ana@example.com"}})",
            ""},
        text_case{"duplicate_token", R"({"token":"a","token":"b"})",
                  "duplicate field `token` at line 1 column 14"},
        text_case{
            "duplicate_inside_user",
            "{\"token\":\"a\",\"refresh_token\":\"r\",\n\"user\":{\"id\":\"1\",\"id\":\"2\"}}",
            "duplicate field `id` at line 2 column 18"},
        text_case{"first_missing_field_in_declaration_order", R"({"token":"a"})",
                  "missing field `refresh_token` at line 1 column 13"},
        text_case{"missing_user_field",
                  R"({"token":"a","refresh_token":"r","user":{"id":"1","email":"e"}})",
                  "missing field `name` at line 1 column 62"},
        text_case{"empty_object", "{}", "missing field `token` at line 1 column 2"},
        text_case{"too_few_elements", R"(["a","b"])",
                  "invalid length 2, expected struct AuthData with 3 elements at line 1 column 9"},
        text_case{"empty_array", "[]",
                  "invalid length 0, expected struct AuthData with 3 elements at line 1 column 2"},
        text_case{"user_array_too_short", R"(["a","b",["1","2"]])",
                  "invalid length 2, expected struct UserData with 3 elements at line 1 column 18"},
        text_case{"too_many_elements", R"(["tok","ref",["u-1","Ana","ana@example.com"], "x"])",
                  "trailing characters at line 1 column 47"},
        text_case{
            "trailing_characters_after_the_value",
            R"({"token":"tok","refresh_token":"ref","user":["u-1","Ana","ana@example.com"]} x)",
            "trailing characters at line 1 column 78"},
        text_case{"null", "null",
                  "invalid type: null, expected struct AuthData at line 1 column 1"},
        text_case{"string", " \"abc\"",
                  "invalid type: string \"abc\", expected struct AuthData at line 1 column 2"},
        text_case{"number_id", R"({"token":"a","refresh_token":"r","user":{"id":7}})",
                  "invalid type: integer `7`, expected a string at line 1 column 47"},
        text_case{"user_as_text", R"({"token":"a","refresh_token":"r","user":"u"})",
                  "invalid type: string \"u\", expected struct UserData at line 1 column 41"},
        text_case{"token_as_object", R"({"token":{}})",
                  "invalid type: map, expected a string at line 1 column 10"},
        text_case{"empty_text", "",
                  "unexpected end of input while reading a value at line 1 column 1"},
        text_case{"only_whitespace", " \n ",
                  "unexpected end of input while reading a value at line 2 column 2"},
        text_case{"cut_short", R"({"token":"a)",
                  "unexpected end of input in a string at line 1 column 12"},
        text_case{"trailing_comma", R"({"token":"a",})",
                  "expected a member name at line 1 column 14"},
        text_case{"missing_colon", R"({"token" "a"})", "expected `:` at line 1 column 10"},
        text_case{"bad_escape", R"({"token":"\q"})", "invalid escape at line 1 column 11"},
        text_case{"raw_control_character", "{\"token\":\"a\tb\"}",
                  "control character in a string at line 1 column 12"},
        text_case{"lone_surrogate", R"({"token":"\udc00"})",
                  "unpaired surrogate in a \\u escape at line 1 column 11"},
        text_case{"invalid_utf8_in_string", "{\"token\":\"\xC3\x28\"}",
                  "invalid UTF-8 in a string at line 1 column 11"},
        text_case{"bad_literal_in_skipped_member", R"({"x":nul})",
                  "expected a value at line 1 column 6"},
        text_case{"leading_zero", R"({"x":01})", "expected `,` or `}` at line 1 column 7"},
        text_case{"columns_count_characters", "{\"x\":\"çã\",\"token\":1}",
                  "invalid type: integer `1`, expected a string at line 1 column 19"}),
    [](const testing::TestParamInfo<text_case>& info) { return std::string(info.param.label); });

// Parameterised tests register as cases/auth_data_text, so this plain test can use the same suite
// name without clashing with the fixture.
TEST(auth_data_text, deep_nesting_in_a_skipped_member_is_an_error_not_a_crash) {
  // The nesting sits in a member the reader skips, so the depth limit has to hold for skipped
  // values as well as for known fields. A reader that recursed once for each of the 100000
  // brackets could exhaust the stack.
  const std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  const auto read = parse_auth_data(deep);
  ASSERT_FALSE(read);
  // A search with rfind from position 0 can match only at the start, so this is a prefix test. The
  // column is left open because it depends on where the depth limit lies.
  EXPECT_EQ(read.failure().text.rfind("nesting too deep at line 1 column ", 0), 0u);
}

// The input here is JSON that has already been parsed, so its errors carry no line or column.
struct value_case {
  const char* label;
  json value;
  std::string error;  // empty: reads as plain_record.user
};

void PrintTo(const value_case& c, std::ostream* out) { *out << c.value.dump(); }

class user_argument : public testing::TestWithParam<value_case> {};

// Apart from the position, the rules match those for the user inside a text: object or array form,
// the same field names and the same wording for wrong types.
TEST_P(user_argument, reads_or_fails_without_a_position) {
  const value_case& c = GetParam();
  const auto read = user_data_from_value(c.value);
  if (c.error.empty()) {
    ASSERT_TRUE(read) << read.failure().text;
    EXPECT_EQ(read.value(), plain_record.user);
  } else {
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().text, c.error);
  }
}

// A brace list made up of pairs that each begin with a string becomes a JSON object, while
// json::array asks for an array outright. An array that is too long is reported by its length, 4,
// where the text reader reports trailing characters at the extra element. In the last case both
// the type and the length are wrong, and the element's type is reported because elements are read
// before the length is judged.
INSTANTIATE_TEST_SUITE_P(
    cases, user_argument,
    testing::Values(
        value_case{"object", {{"id", "u-1"}, {"name", "Ana"}, {"email", "ana@example.com"}}, ""},
        value_case{"object_with_extra_keys",
                   {{"id", "u-1"}, {"name", "Ana"}, {"email", "ana@example.com"}, {"x", {1, 2}}},
                   ""},
        value_case{"array", json::array({"u-1", "Ana", "ana@example.com"}), ""},
        value_case{"array_of_two", json::array({"u-1", "Ana"}),
                   "invalid length 2, expected struct UserData with 3 elements"},
        value_case{"array_of_four", json::array({"u-1", "Ana", "ana@example.com", "x"}),
                   "invalid length 4, expected fewer elements in array"},
        value_case{"string", "u-1", "invalid type: string \"u-1\", expected struct UserData"},
        value_case{"null", nullptr, "invalid type: null, expected struct UserData"},
        value_case{"missing_email", {{"id", "u-1"}, {"name", "Ana"}}, "missing field `email`"},
        value_case{"numeric_id",
                   {{"id", 5}, {"name", "Ana"}, {"email", "e"}},
                   "invalid type: integer `5`, expected a string"},
        value_case{"element_type_before_length", json::array({true}),
                   "invalid type: boolean `true`, expected a string"}),
    [](const testing::TestParamInfo<value_case>& info) { return std::string(info.param.label); });

// The wanted member stands between two others, so the reader has to skip one before it and one
// after it.
TEST(refresh_response, reads_access_token_and_ignores_other_members) {
  const auto read = parse_refresh_response(R"({"refresh_token":"new","access_token":"acc","n":1})");
  ASSERT_TRUE(read) << read.failure().text;
  EXPECT_EQ(read.value().access_token, "acc");
}

// The same reading rule applied to a record with one field: the expected text says "1 element" in
// the singular, and the second element of ["a","b"] is already trailing, at column 6.
TEST(refresh_response, errors_name_the_record) {
  struct row {
    std::string body;
    std::string error;
  };
  const row rows[] = {
      {R"({"access_token":"a","access_token":"b"})",
       "duplicate field `access_token` at line 1 column 21"},
      {"null", "invalid type: null, expected struct RefreshResponse at line 1 column 1"},
      {"[]", "invalid length 0, expected struct RefreshResponse with 1 element at line 1 column 2"},
      {R"(["a","b"])", "trailing characters at line 1 column 6"},
      {"", "unexpected end of input while reading a value at line 1 column 1"},
  };
  for (const row& r : rows) {
    const auto read = parse_refresh_response(r.body);
    // A failed ASSERT ends the whole test and not just this row, so the body is printed to tell
    // which row it was.
    ASSERT_FALSE(read) << r.body;
    EXPECT_EQ(read.failure().text, r.error);
  }
}

TEST(write_auth_data_json, writes_the_compact_form_in_declaration_order) {
  // Starting with text in the string shows that the writer appends to it and does not replace it.
  std::string out = "prefix:";
  write_auth_data_json(plain_record, out);
  EXPECT_EQ(
      out,
      R"(prefix:{"token":"tok","refresh_token":"ref","user":{"id":"u-1","name":"Ana","email":"ana@example.com"}})");
}

TEST(write_auth_data_json, escapes_exactly_what_it_must) {
  const AuthData tricky{"a\"b\\c/d",
                        std::string("\b\t\n\f\r\x01\x1f\x7f", 8),
                        {"", "José Ñandú 日本", "ü@exämple.com"}};
  std::string out;
  write_auth_data_json(tricky, out);
  EXPECT_EQ(out,
            "{\"token\":\"a\\\"b\\\\c/d\",\"refresh_token\":\"\\b\\t\\n\\f\\r\\u0001\\u001f\x7f\","
            "\"user\":{\"id\":\"\",\"name\":\"José Ñandú 日本\",\"email\":\"ü@exämple.com\"}}");
  // Reading the text back shows that what was left unescaped is also accepted by the reader.
  const auto back = parse_auth_data(out);
  ASSERT_TRUE(back) << back.failure().text;
  EXPECT_EQ(back.value(), tricky);
}

TEST(write_auth_data_json, every_control_character_round_trips) {
  std::string all;
  // The string is built one character at a time so that the zero character is part of it; a C
  // string literal passed without a length would end there.
  for (int c = 0; c < 0x20; ++c) all += static_cast<char>(c);
  const AuthData record{all, all, {all, all, all}};
  std::string out;
  write_auth_data_json(record, out);
  // The JSON library reads the text as well as parse_auth_data, so a mistake shared by this writer
  // and its own reader would still show.
  EXPECT_EQ(json::parse(out)["token"], all);
  const auto back = parse_auth_data(out);
  ASSERT_TRUE(back) << back.failure().text;
  EXPECT_EQ(back.value(), record);
}

TEST(parse_auth_data, decodes_every_escape_form) {
  const auto read =
      parse_auth_data(R"(["\u0041\u00e9\u65e5\ud83d\ude00\/\"\\", "r", ["i","n","e"]])");
  ASSERT_TRUE(read) << read.failure().text;
  EXPECT_EQ(read.value().token, "Aé日😀/\"\\");
}

TEST(auth_data_reply, is_null_without_a_record_and_otherwise_the_record_as_its_text_reads) {
  // No record answers JSON null, which is a value and not an error.
  EXPECT_EQ(auth_data_reply(std::nullopt), json(nullptr));
  // Text that needs escapes and letters outside ASCII come through as they are.
  const AuthData record{"t\"\n\u0001é", "r", {"i", "Ana Lúcia", "a@b"}};
  std::string written;
  write_auth_data_json(record, written);
  // The reply is compared with the parsed text as JSON values, so member order and escape style do
  // not matter, only the decoded content.
  EXPECT_EQ(auth_data_reply(record), json::parse(written));
}

}  // namespace
}  // namespace velunta::session
