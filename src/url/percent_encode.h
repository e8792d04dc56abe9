#pragma once
// Percent-encoding of URL components and percent-decoding of hosts.

#include <string>
#include <string_view>

namespace velunta::url {

// The sets of code points written as %XX in each part of a URL. Each contains the C0 control
// set (which holds every code point above U+007E); special_query and path extend query, and
// userinfo extends path.
enum class encode_set {
  c0_control,     // opaque paths and opaque hosts
  fragment,       // C0 control + space " < > `
  query,          // C0 control + space " # < >
  special_query,  // query + '
  path,           // query + ? ^ ` { }
  userinfo,       // path + / : ; = @ [ \ ] ^ |
};

bool in_encode_set(char32_t c, encode_set set);

// Appends the UTF-8 bytes of c, each as %XX (upper-case hex) when c is in the set.
void append_percent_encoded(std::string& out, char32_t c, encode_set set);

// Replaces each %XX (two hex digits) with its byte; any other % stays as it is.
std::string percent_decode(std::string_view input);

}  // namespace velunta::url
