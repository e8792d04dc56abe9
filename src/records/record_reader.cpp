/*
 * Reads a record from JSON by its list of fields, whether the JSON is a parsed tree or raw text.
 * read_from_value and read_from_text each build a value_source and hand it to a callback.
 * read_record_fields drives such a source: it peeks the shape, enters the object or array, and
 * alternates between asking for the next member or element and letting the field read its value.
 * argument_source walks the tree with a stack of frames, while text_source consumes a json_text
 * scanner and adds positions to errors. Each value must be read or skipped before the next is
 * requested, or text_source would lose its place.
 */
#include "records/record_reader.h"

#include <limits>

#include "framework/json_describe.h"
#include "records/json_text.h"

namespace velunta::records {
namespace {

using json = nlohmann::json;

std::string type_error_text(const json& found, std::string_view expected) {
  return "invalid type: " + fw::json_found_description(found) + ", expected " +
         std::string(expected);
}

// A parsed value is an integer only when it was written without fraction or exponent.
fw::result<std::int32_t> int32_from(const json& value,
                                    const std::function<fw::error(std::string)>& fail) {
  constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto highest = std::numeric_limits<std::int32_t>::max();
  // is_number_integer() is also true for unsigned values, so these are tested first; otherwise
  // 18446744073709551615 would convert to -1 and pass the range check.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)) {
      return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number >= lowest && number <= highest) return static_cast<std::int32_t>(number);
  } else {
    return fail(type_error_text(value, "i32"));
  }
  // Reached by integers outside the range, such as 2147483648; 3.0 is a floating value and gets
  // the type error instead.
  return fail("invalid value: " + fw::json_found_description(value) + ", expected i32");
}

// An argument value already parsed by the framework: a walk over the tree.
class argument_source final : public value_source {
 public:
  // Keeps a pointer, so the tree must outlive the source.
  explicit argument_source(const json& value) : current_(&value) {}

  fw::result<shape> peek_shape() override {
    if (current_->is_object()) return shape::object;
    if (current_->is_array()) return shape::array;
    return shape::other;
  }

  fw::error type_error(std::string_view expected) override {
    return fw::error{type_error_text(*current_, expected)};
  }

  // current_ must be the object itself; the frame remembers where the walk is while current_ moves
  // on to its members.
  void enter_object() override { frames_.push_back({current_, current_->cbegin(), 0}); }

  // The flag is ignored, as a parsed tree has no commas to check. current_ is set to the member's
  // value, ready for the field to read, and the frame is popped when the members run out.
  fw::result<std::optional<std::string>> next_member(bool) override {
    frame& top = frames_.back();
    if (top.member == top.container->cend()) {
      frames_.pop_back();
      return std::optional<std::string>{};
    }
    std::optional<std::string> name = top.member.key();
    current_ = &top.member.value();
    ++top.member;
    return name;
  }

  // next_member has already advanced past the value, so there is nothing to do.
  fw::status skip_value() override { return {}; }

  // cend() only fills the member slot, which array walks never read.
  void enter_array() override { frames_.push_back({current_, current_->cend(), 0}); }

  fw::result<bool> next_element(bool) override {
    frame& top = frames_.back();
    // The frame is popped here when the array is too short; otherwise finish_array pops it, so
    // only one of them ends the walk.
    if (top.index == top.container->size()) {
      frames_.pop_back();
      return false;
    }
    current_ = &(*top.container)[top.index++];
    return true;
  }

  fw::status finish_array() override {
    // Copied rather than referenced, because pop_back destroys the frame.
    const frame top = frames_.back();
    frames_.pop_back();
    // Five elements for four fields leave index at 4, below the size, and the error reports length
    // 5.
    if (top.index < top.container->size()) {
      return fw::error{"invalid length " + std::to_string(top.container->size()) +
                       ", expected fewer elements in array"};
    }
    return {};
  }

  fw::error fail(std::string text) override { return fw::error{std::move(text)}; }

  fw::result<std::string> read_text() override {
    if (!current_->is_string()) return type_error("a string");
    return current_->get<std::string>();
  }

  fw::result<std::int32_t> read_int32() override {
    return int32_from(*current_, [](std::string text) { return fw::error{std::move(text)}; });
  }

 private:
  struct frame {
    const json* container;
    json::const_iterator member;  // objects
    std::size_t index;            // arrays
  };

  const json* current_;
  // One frame per open container, innermost last, so a nested read resumes its parent where it
  // stopped.
  std::vector<frame> frames_;
};

// JSON text read token by token: the reading stops at the first problem, which is located.
class text_source final : public value_source {
 public:
  explicit text_source(json_text& text) : text_(text) {}

  // Skips whitespace but leaves the bracket, which enter_object or enter_array then consumes.
  fw::result<shape> peek_shape() override {
    switch (text_.peek_past_whitespace()) {
      case -1:
        return text_.error_at(text_.offset(), "unexpected end of input while reading a value");
      case '{':
        return shape::object;
      case '[':
        return shape::array;
      default:
        return shape::other;
    }
  }

  // For an object or array an empty one is described and the contents stay unread. A scalar is
  // read, and if it is malformed its syntax error is returned instead.
  fw::error type_error(std::string_view expected) override {
    const int next = text_.peek_past_whitespace();
    const std::size_t start = text_.offset();
    json found;
    if (next == '{') {
      found = json::object();
    } else if (next == '[') {
      found = json::array();
    } else {
      auto scalar = text_.read_scalar();
      if (!scalar) return scalar.failure();
      found = std::move(scalar).value();
    }
    return text_.error_at(start, type_error_text(found, expected));
  }

  void enter_object() override { text_.advance(); }

  // Leaves the scanner just after the colon. mark_ is placed on the closing brace or the name's
  // quotation mark, so that fail can point there later: in {"progress":1,"progress":2} the
  // duplicate is reported at column 15.
  fw::result<std::optional<std::string>> next_member(bool first) override {
    int next = text_.peek_past_whitespace();
    mark_ = text_.offset();
    if (next == '}') {
      text_.advance();
      return std::optional<std::string>{};
    }
    if (!first) {
      if (next != ',') return unexpected(next, "expected `,` or `}`");
      text_.advance();
      next = text_.peek_past_whitespace();
      mark_ = text_.offset();
    }
    // Also refuses a comma before the closing brace, since a name must follow it.
    if (next != '"') return unexpected(next, "expected a member name");
    auto name = text_.read_string();
    if (!name) return name.failure();
    next = text_.peek_past_whitespace();
    if (next != ':') return unexpected(next, "expected `:`");
    text_.advance();
    return std::optional<std::string>{std::move(name).value()};
  }

  fw::status skip_value() override { return text_.skip_value(); }

  void enter_array() override { text_.advance(); }

  // Stops before the element. A comma followed by `]` still answers true; read_text and read_int32
  // then refuse the bracket through type_error.
  fw::result<bool> next_element(bool first) override {
    int next = text_.peek_past_whitespace();
    mark_ = text_.offset();
    if (next == ']') {
      text_.advance();
      return false;
    }
    if (!first) {
      if (next != ',') return unexpected(next, "expected `,` or `]`");
      text_.advance();
    }
    return true;
  }

  // Called once the fields are filled: a closing bracket succeeds, while a comma means something
  // further, reported at the first byte after it.
  fw::status finish_array() override {
    const int next = text_.peek_past_whitespace();
    if (next == ']') {
      text_.advance();
      return {};
    }
    if (next != ',') return unexpected(next, "expected `,` or `]`");
    text_.advance();
    text_.peek_past_whitespace();
    return text_.error_at(text_.offset(), "trailing characters");
  }

  // Uses mark_ rather than the offset, which may by then have moved past the name or bracket in
  // question.
  fw::error fail(std::string text) override { return text_.error_at(mark_, text); }

  fw::result<std::string> read_text() override {
    if (text_.peek_past_whitespace() != '"') return type_error("a string");
    return text_.read_string();
  }

  fw::result<std::int32_t> read_int32() override {
    const int next = text_.peek_past_whitespace();
    // Anything that cannot start a number goes to type_error, including the end of the text.
    if (next != '-' && (next < '0' || next > '9')) return type_error("i32");
    // Kept because read_scalar moves the offset, and a range error belongs at the number's first
    // byte.
    const std::size_t start = text_.offset();
    auto number = text_.read_scalar();
    if (!number) return number.failure();
    return int32_from(number.value(),
                      [&](std::string text) { return text_.error_at(start, text); });
  }

 private:
  fw::error unexpected(int next, std::string_view message) const {
    if (next == -1) return text_.error_at(text_.offset(), "unexpected end of input");
    return text_.error_at(text_.offset(), message);
  }

  json_text& text_;
  std::size_t mark_ = 0;
};

}  // namespace

namespace detail {

// Fills the fields through their read functions, from an object in any order or from an array in
// slot order.
fw::status read_record_fields(value_source& source, std::string_view record_name,
                              std::span<const field_slot> fields) {
  auto kind = source.peek_shape();
  if (!kind) return kind.failure();
  const std::string description = "struct " + std::string(record_name);

  if (kind.value() == value_source::shape::other) return source.type_error(description);

  if (kind.value() == value_source::shape::object) {
    source.enter_object();
    // Marks fields by index so that both duplicates and omissions can be detected.
    std::vector<bool> seen(fields.size(), false);
    for (bool first = true;; first = false) {
      auto member = source.next_member(first);
      if (!member) return member.failure();
      if (!member.value()) break;
      const std::string& name = *member.value();
      std::size_t index = 0;
      while (index < fields.size() && fields[index].name != name) ++index;
      if (index == fields.size()) {
        // Unknown members are allowed, but must be consumed so that the source stands at the next
        // one.
        if (fw::status skipped = source.skip_value(); !skipped) return skipped;
        continue;
      }
      // nlohmann's default object keeps unique keys, so a parsed tree does not get here; text can.
      if (seen[index]) return source.fail("duplicate field `" + name + "`");
      seen[index] = true;
      if (fw::status read = fields[index].read(source); !read) return read;
    }
    for (std::size_t index = 0; index < fields.size(); ++index) {
      if (!seen[index]) {
        // Only the first missing field in slot order is reported.
        return source.fail("missing field `" + std::string(fields[index].name) + "`");
      }
    }
    return {};
  }

  source.enter_array();
  for (std::size_t index = 0; index < fields.size(); ++index) {
    auto more = source.next_element(index == 0);
    if (!more) return more.failure();
    if (!more.value()) {
      // For a four-field record named TaskData, two elements give: invalid length 2, expected
      // struct TaskData with 4 elements.
      return source.fail("invalid length " + std::to_string(index) + ", expected " + description +
                         " with " + std::to_string(fields.size()) +
                         (fields.size() == 1 ? " element" : " elements"));
    }
    if (fw::status read = fields[index].read(source); !read) return read;
  }
  return source.finish_array();
}

fw::status read_from_value(const nlohmann::json& value,
                           const std::function<fw::status(value_source&)>& read) {
  argument_source source(value);
  return read(source);
}

fw::status read_from_text(std::string_view text,
                          const std::function<fw::status(value_source&)>& read) {
  json_text scanner(text);
  text_source source(scanner);
  if (fw::status value = read(source); !value) return value;
  // The callback stops after its value, so this is what refuses `{} x`; trailing whitespace
  // passes.
  if (scanner.peek_past_whitespace() != -1) {
    return scanner.error_at(scanner.offset(), "trailing characters");
  }
  return {};
}

}  // namespace detail
}  // namespace velunta::records
