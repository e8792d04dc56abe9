// Feeds arbitrary bytes to the record reader, as text (the sign-in file, a refresh answer) and,
// when they are JSON, as an already parsed argument value. Whatever reads must write and read
// back to the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/auth_records.h"

namespace {

using velunta::session::AuthData;

struct counted {
  std::string title;
  std::int32_t count = 0;
};

const velunta::records::record_shape<counted>& counted_shape() {
  static const velunta::records::record_shape<counted> shape{
      "Counted",
      {velunta::records::text_field("title", &counted::title),
       velunta::records::int32_field("count", &counted::count)}};
  return shape;
}

void round_trip(const AuthData& record) {
  std::string written;
  velunta::session::write_auth_data_json(record, written);
  const auto back = velunta::session::parse_auth_data(written);
  if (!back || !(back.value() == record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto record = velunta::session::parse_auth_data(text)) round_trip(record.value());
  (void)velunta::session::parse_refresh_response(text);
  (void)velunta::records::read_record_text(counted_shape(), text);

  if (size <= 4096) {
    const auto value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_discarded()) {
      (void)velunta::session::user_data_from_value(value);
      (void)velunta::records::read_record_value(counted_shape(), value);
      if (const auto record =
              velunta::records::read_record_value(velunta::session::auth_data_shape(), value)) {
        round_trip(record.value());
      }
    }
  }
  return 0;
}
