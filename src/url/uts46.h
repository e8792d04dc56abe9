#pragma once
// UTS #46 ToASCII as the URL Standard runs it for the host of a URL: nontransitional, with the
// bidi and joiner checks, and without the STD3, hyphen and DNS-length rules.

#include <optional>
#include <string>
#include <string_view>

namespace velunta::url {

// Maps `domain` (UTF-8) to its ASCII form, e.g. "Bücher.example" to "xn--bcher-kva.example".
// None when UTS #46 records an error the URL Standard does not ignore.
std::optional<std::string> uts46_to_ascii(std::string_view domain);

}  // namespace velunta::url
