#pragma once
// Compact JSON output for the records we write.

#include <string>
#include <string_view>

namespace velunta::records {

// Appends `text` as a JSON string: quotation mark and reverse solidus escaped, the control
// characters with a short escape as \b \t \n \f \r, the others below U+0020 as \u00XX (lowercase
// hex); everything else, solidus and non-ASCII included, copied as it is.
void append_json_string(std::string& out, std::string_view text);

}  // namespace velunta::records
