#pragma once
// The one rule by which every native record is read from JSON: an object keyed by its field
// names (members visited in order, unknown ones skipped, duplicates and missing fields named) or
// an array of its field values in declaration order. The same rule reads an argument value that
// is already parsed (errors without a position) and JSON text (errors with a position, nothing
// but whitespace allowed after the value).
//
// A record declares its fields once:
//
//   const record_shape<TaskData>& task_data_shape() {
//     static const record_shape<TaskData> shape{
//         "TaskData",
//         {text_field("title", &TaskData::title), int32_field("progress", &TaskData::progress)}};
//     return shape;
//   }
//
// and is read with read_record_value(task_data_shape(), value) or read_record_text(...).

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/result.h"

namespace velunta::records {

// Where values come from while a record is read: a parsed argument value, or JSON text. Field
// readers only call read_text and read_int32; the rest serves the record rule itself.
class value_source {
 public:
  enum class shape { object, array, other };

  virtual ~value_source() = default;

  // The kind of the next value, without consuming it.
  virtual fw::result<shape> peek_shape() = 0;
  // "invalid type: {found}, expected {expected}" for the next value.
  virtual fw::error type_error(std::string_view expected) = 0;

  virtual void enter_object() = 0;
  // The next member's name, its value being next; an empty optional after the closing brace.
  virtual fw::result<std::optional<std::string>> next_member(bool first) = 0;
  virtual fw::status skip_value() = 0;

  virtual void enter_array() = 0;
  // True when another element follows (it is next); false after the closing bracket.
  virtual fw::result<bool> next_element(bool first) = 0;
  // Ends an array once every field has been read; more elements are an error.
  virtual fw::status finish_array() = 0;

  // An error about the last member name or closing bracket seen (text input adds the position).
  virtual fw::error fail(std::string text) = 0;

  // A JSON string, escapes decoded.
  virtual fw::result<std::string> read_text() = 0;
  // A JSON integer within the signed 32-bit range (a fraction or a larger value is an error).
  virtual fw::result<std::int32_t> read_int32() = 0;
};

namespace detail {

struct field_slot {
  std::string_view name;
  std::function<fw::status(value_source&)> read;
};

// The record rule over already bound fields; `record_name` is "AuthData", "UserData", …
fw::status read_record_fields(value_source& source, std::string_view record_name,
                              std::span<const field_slot> fields);

fw::status read_from_value(const nlohmann::json& value,
                           const std::function<fw::status(value_source&)>& read);
fw::status read_from_text(std::string_view text,
                          const std::function<fw::status(value_source&)>& read);

}  // namespace detail

template <class Record>
class record_shape {
 public:
  struct field {
    std::string_view name;
    std::function<fw::status(value_source&, Record&)> read;
  };

  // `name` without "struct ": the reading errors say "struct {name}".
  record_shape(std::string_view name, std::vector<field> fields)
      : name_(name), fields_(std::move(fields)) {}

  std::string_view name() const { return name_; }

  // Reads the next value of `source` into `record`; on failure `record` is partly filled and
  // must be dropped.
  fw::status read_into(value_source& source, Record& record) const {
    std::vector<detail::field_slot> slots;
    slots.reserve(fields_.size());
    for (const field& each : fields_) {
      slots.push_back(
          {each.name, [&each, &record](value_source& from) { return each.read(from, record); }});
    }
    return detail::read_record_fields(source, name_, slots);
  }

 private:
  std::string_view name_;
  std::vector<field> fields_;
};

template <class Record>
typename record_shape<Record>::field text_field(std::string_view name,
                                                std::string Record::*member) {
  return {name, [member](value_source& from, Record& record) -> fw::status {
            auto text = from.read_text();
            if (!text) return text.failure();
            record.*member = std::move(text).value();
            return {};
          }};
}

template <class Record>
typename record_shape<Record>::field int32_field(std::string_view name,
                                                 std::int32_t Record::*member) {
  return {name, [member](value_source& from, Record& record) -> fw::status {
            auto number = from.read_int32();
            if (!number) return number.failure();
            record.*member = number.value();
            return {};
          }};
}

// A field that is itself a record (read by the same rule); `nested` must outlive the shape.
template <class Record, class Nested>
typename record_shape<Record>::field record_field(std::string_view name, Nested Record::*member,
                                                  const record_shape<Nested>& nested) {
  return {name, [member, &nested](value_source& from, Record& record) {
            return nested.read_into(from, record.*member);
          }};
}

// From a parsed argument value; errors carry no position, and an array longer than the record
// fails with "invalid length {n}, expected fewer elements in array".
template <class Record>
fw::result<Record> read_record_value(const record_shape<Record>& shape,
                                     const nlohmann::json& value) {
  Record record{};
  const fw::status read = detail::read_from_value(
      value, [&](value_source& from) { return shape.read_into(from, record); });
  if (!read) return read.failure();
  return record;
}

// From JSON text or bytes, which must hold exactly one value (whitespace around it allowed);
// errors end in " at line {L} column {C}".
template <class Record>
fw::result<Record> read_record_text(const record_shape<Record>& shape, std::string_view text) {
  Record record{};
  const fw::status read = detail::read_from_text(
      text, [&](value_source& from) { return shape.read_into(from, record); });
  if (!read) return read.failure();
  return record;
}

}  // namespace velunta::records
