/*
 * Parses an absolute URL and rebuilds it in normalised form. The bytes are first decoded, trimmed
 * and stripped of tabs and newlines; a state machine then walks the code points once, with short
 * steps back, and fills a record whose parts are already escaped. Serialising therefore only joins
 * those parts, and the result and its origin are taken from the same record. One buffer is shared
 * by the states, so a state that finishes with it must clear it unless it means to hand the text
 * on.
 */
#include "url/url_parse.h"

#include <cstdint>
#include <vector>

#include "text/utf8.h"
#include "url/host.h"
#include "url/percent_encode.h"

namespace velunta::url {

namespace {

constexpr char32_t eof = 0xFFFFFFFF;

struct url_record {
  std::string scheme;
  std::string username;
  std::string password;
  std::optional<std::string> host;  // serialised
  // Also absent when the URL spells out the default port of its scheme.
  std::optional<std::uint16_t> port;
  // Selects which of the two path members is written; the other stays empty.
  bool has_opaque_path = false;
  std::string opaque_path;
  // Segments carry no slashes. An empty last segment stands for a trailing slash.
  std::vector<std::string> path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// Says how the code point at the pointer is to be read. Many transitions step the pointer back
// first, so that the next state reads the same code point again.
enum class parse_state {
  scheme_start,
  scheme,
  special_authority_slashes,
  special_authority_ignore_slashes,
  path_or_authority,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
char32_t ascii_lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

// Takes "C|" as well as "C:". The path state rewrites the bar in a first segment, so stored paths
// need only the stricter test below.
bool is_windows_drive_letter(std::u32string_view text) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view segment) {
  return segment.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(segment[0])) &&
         segment[1] == ':';
}

// Only text is folded, so the second argument must already be lower case.
bool equals_ignoring_ascii_case(std::u32string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ascii_lower(text[i]) != static_cast<unsigned char>(lower[i])) return false;
  }
  return true;
}

// Escaped dots count too. They arrive here still escaped because encoding leaves '%' alone.
bool is_single_dot_segment(std::u32string_view buffer) {
  return buffer == U"." || equals_ignoring_ascii_case(buffer, "%2e");
}

bool is_double_dot_segment(std::u32string_view buffer) {
  return buffer == U".." || equals_ignoring_ascii_case(buffer, ".%2e") ||
         equals_ignoring_ascii_case(buffer, "%2e.") || equals_ignoring_ascii_case(buffer, "%2e%2e");
}

std::string to_ascii_string(std::u32string_view text) {
  // Only called on text that is ASCII already (percent-encoded segments, schemes).
  return std::string(text.begin(), text.end());
}

void shorten_path(url_record& url) {
  // A file URL keeps its drive letter: "file:///C:/.." stays at C:.
  if (url.scheme == "file" && url.path.size() == 1 &&
      is_normalized_windows_drive_letter(url.path.front())) {
    return;
  }
  if (!url.path.empty()) url.path.pop_back();
}

// Controls and spaces go only from the ends, but tabs and line breaks go everywhere, so a URL
// broken over two lines still reads as one. Input with nothing else comes out empty and fails at
// the scheme.
std::u32string prepare_input(std::string_view bytes) {
  const std::u32string decoded = text::utf8_decode(bytes);
  std::size_t begin = 0;
  std::size_t end = decoded.size();
  while (begin < end && decoded[begin] <= 0x20) ++begin;
  while (end > begin && decoded[end - 1] <= 0x20) --end;
  std::u32string out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = decoded[i];
    if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  }
  return out;
}

std::string serialize(const url_record& url) {
  std::string out = url.scheme + ":";
  if (url.host) {
    out += "//";
    if (!url.username.empty() || !url.password.empty()) {
      out += url.username;
      // An empty password drops its colon: "user:@h" is written "user@h".
      if (!url.password.empty()) out += ":" + url.password;
      out += "@";
    }
    out += *url.host;
    if (url.port) out += ":" + std::to_string(*url.port);
  }
  if (url.has_opaque_path) {
    out += url.opaque_path;
  } else {
    // Without "/." a path starting with an empty segment would read back as a host.
    if (!url.host && url.path.size() > 1 && url.path.front().empty()) out += "/.";
    // A path of one empty segment gives "/", and an empty path gives nothing. With no host, the
    // segments "" and "p" come out as "/.//p".
    for (const std::string& segment : url.path) out += "/" + segment;
  }
  if (url.query) out += "?" + *url.query;
  if (url.fragment) out += "#" + *url.fragment;
  return out;
}

// Runs the state machine over the prepared input. Without a base URL, every branch that would
// resolve against one is a failure.
std::optional<url_record> parse_absolute(const std::u32string& input) {
  url_record url;
  parse_state state = parse_state::scheme_start;
  std::u32string buffer;
  bool special = false;
  bool at_sign_seen = false;
  // While set, a colon belongs to an IPv6 address and does not start a port.
  bool inside_brackets = false;
  // Only the first colon separates user name and password; later ones are escaped into the
  // password.
  bool password_token_seen = false;
  // Signed, because states move the pointer backwards. Any index outside the input reads as eof,
  // so looking ahead needs no bounds check.
  const auto size = static_cast<std::ptrdiff_t>(input.size());
  const auto at = [&](std::ptrdiff_t i) { return i >= 0 && i < size ? input[i] : eof; };

  for (std::ptrdiff_t pointer = 0;; ++pointer) {
    const char32_t c = at(pointer);
    const auto remaining_starts_with = [&](char32_t next) { return at(pointer + 1) == next; };
    const bool ends_authority =
        c == eof || c == '/' || c == '?' || c == '#' || (special && c == '\\');

    switch (state) {
      case parse_state::scheme_start:
        // Empty input stops here as well, since eof is no letter.
        if (!is_ascii_alpha(c)) return std::nullopt;
        buffer.push_back(ascii_lower(c));
        state = parse_state::scheme;
        break;

      case parse_state::scheme:
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer.push_back(ascii_lower(c));
        } else if (c == ':') {
          url.scheme = to_ascii_string(buffer);
          special = is_special_scheme(url.scheme);
          buffer.clear();
          // Must come before the special test, because "file" is special too but has states of its
          // own.
          if (url.scheme == "file") {
            state = parse_state::file;
          } else if (special) {
            state = parse_state::special_authority_slashes;
          } else if (remaining_starts_with('/')) {
            state = parse_state::path_or_authority;
            // Skips the slash just seen, so the next state looks at what follows it.
            ++pointer;
          } else {
            url.has_opaque_path = true;
            state = parse_state::opaque_path;
          }
        } else {
          return std::nullopt;  // no scheme: a relative reference
        }
        break;

      case parse_state::special_authority_slashes:
        state = parse_state::special_authority_ignore_slashes;
        // The slashes are optional for special schemes: "http:a" steps back here and still reads
        // "a" as the authority.
        if (c == '/' && remaining_starts_with('/')) {
          ++pointer;
        } else {
          --pointer;
        }
        break;

      case parse_state::special_authority_ignore_slashes:
        if (c != '/' && c != '\\') {
          state = parse_state::authority;
          --pointer;
        }
        break;

      case parse_state::path_or_authority:
        if (c == '/') {
          state = parse_state::authority;
        } else {
          state = parse_state::path;
          --pointer;
        }
        break;

      case parse_state::authority:
        if (c == '@') {
          // An earlier '@' turns out to be part of the credentials: "a@b@c" gives the user name
          // "a%40b" and the host "c".
          if (at_sign_seen) buffer.insert(0, U"%40");
          at_sign_seen = true;
          for (const char32_t code_point : buffer) {
            if (code_point == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            append_percent_encoded(password_token_seen ? url.password : url.username, code_point,
                                   encode_set::userinfo);
          }
          buffer.clear();
        } else if (ends_authority) {
          // Credentials with no host after them are an error.
          if (at_sign_seen && buffer.empty()) return std::nullopt;
          pointer -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = parse_state::host;
        } else {
          buffer.push_back(c);
        }
        break;

      case parse_state::host:
        if (c == ':' && !inside_brackets) {
          // A port needs a host, whatever the scheme.
          if (buffer.empty()) return std::nullopt;
          url.host = host_parse(buffer, !special);
          if (!url.host) return std::nullopt;
          buffer.clear();
          state = parse_state::port;
        } else if (ends_authority) {
          --pointer;
          if (special && buffer.empty()) return std::nullopt;
          url.host = host_parse(buffer, !special);
          if (!url.host) return std::nullopt;
          buffer.clear();
          state = parse_state::path_start;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          buffer.push_back(c);
        }
        break;

      case parse_state::port:
        if (is_ascii_digit(c)) {
          buffer.push_back(c);
        } else if (ends_authority) {
          if (!buffer.empty()) {
            std::uint32_t port = 0;
            for (const char32_t digit : buffer) {
              port = port * 10 + (digit - '0');
              // Testing after each digit keeps a long number from overflowing.
              if (port > 65535) return std::nullopt;
            }
            // A scheme without a default compares unequal to every port, so its port is kept.
            if (default_port(url.scheme) == port) {
              url.port.reset();
            } else {
              url.port = static_cast<std::uint16_t>(port);
            }
            buffer.clear();
          }
          state = parse_state::path_start;
          --pointer;
        } else {
          return std::nullopt;
        }
        break;

      case parse_state::file:
        url.host = "";
        if (c == '/' || c == '\\') {
          state = parse_state::file_slash;
        } else {
          state = parse_state::path;
          --pointer;
        }
        break;

      case parse_state::file_slash:
        if (c == '/' || c == '\\') {
          state = parse_state::file_host;
        } else {
          state = parse_state::path;
          --pointer;
        }
        break;

      case parse_state::file_host:
        // A colon does not end this host. It reaches host_parse, which refuses it, so a file URL
        // cannot carry a port.
        if (c == eof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer;
          // The buffer is kept on this branch alone: the path state rereads the delimiter and
          // stores the letter as the first segment.
          if (is_windows_drive_letter(buffer)) {
            // "file://C:/x" names a drive, not a host; the letter starts the path.
            state = parse_state::path;
          } else if (buffer.empty()) {
            url.host = "";
            state = parse_state::path_start;
          } else {
            url.host = host_parse(buffer, false);
            if (!url.host) return std::nullopt;
            // host_parse has lower-cased the name, so any spelling of it matches.
            if (*url.host == "localhost") url.host = "";
            buffer.clear();
            state = parse_state::path_start;
          }
        } else {
          buffer.push_back(c);
        }
        break;

      case parse_state::path_start:
        if (special) {
          state = parse_state::path;
          // The leading slash is used up here; left in place, it would add an empty first segment.
          if (c != '/' && c != '\\') --pointer;
        } else if (c == '?') {
          url.query = "";
          state = parse_state::query;
        } else if (c == '#') {
          url.fragment = "";
          state = parse_state::fragment;
        } else if (c != eof) {
          state = parse_state::path;
          if (c != '/') --pointer;
        }
        break;

      case parse_state::path: {
        const bool slash = c == '/' || (special && c == '\\');
        if (c == eof || slash || c == '?' || c == '#') {
          if (is_double_dot_segment(buffer)) {
            shorten_path(url);
            // With no slash after it, ".." still names a directory: "/a/b/.." keeps "a", adds an
            // empty segment and is written "/a/".
            if (!slash) url.path.emplace_back();
          } else if (is_single_dot_segment(buffer)) {
            if (!slash) url.path.emplace_back();
          } else {
            // Only the first segment of a file path can be a drive, so a later "C|" keeps its bar.
            if (url.scheme == "file" && url.path.empty() && is_windows_drive_letter(buffer)) {
              buffer[1] = ':';
            }
            url.path.push_back(to_ascii_string(buffer));
          }
          buffer.clear();
          if (c == '?') {
            url.query = "";
            state = parse_state::query;
          } else if (c == '#') {
            url.fragment = "";
            state = parse_state::fragment;
          }
        } else {
          // Escaping each code point on arrival keeps the buffer ASCII, which the conversion of a
          // finished segment needs.
          std::string encoded;
          append_percent_encoded(encoded, c, encode_set::path);
          buffer.append(encoded.begin(), encoded.end());
        }
        break;
      }

      case parse_state::opaque_path:
        if (c == '?') {
          url.query = "";
          state = parse_state::query;
        } else if (c == '#') {
          url.fragment = "";
          state = parse_state::fragment;
        } else if (c == ' ') {
          // A space just before "?" or "#" is encoded so that the path never ends in a space.
          const bool before_delimiter = remaining_starts_with('?') || remaining_starts_with('#');
          url.opaque_path += before_delimiter ? "%20" : " ";
        } else if (c != eof) {
          // Only controls and non-ASCII are escaped here, and dots have no special meaning, so
          // "x:a/../b" stays as written.
          append_percent_encoded(url.opaque_path, c, encode_set::c0_control);
        }
        break;

      case parse_state::query:
        if (c == '#' || c == eof) {
          // An apostrophe becomes %27 in the query of a special URL and is kept in others.
          const encode_set set = special ? encode_set::special_query : encode_set::query;
          for (const char32_t code_point : buffer) {
            append_percent_encoded(*url.query, code_point, set);
          }
          buffer.clear();
          if (c == '#') {
            url.fragment = "";
            state = parse_state::fragment;
          }
        } else {
          buffer.push_back(c);
        }
        break;

      case parse_state::fragment:
        // The dereference needs a value: each state that switches to this one, or to query, first
        // sets the matching member to "".
        if (c != eof) append_percent_encoded(*url.fragment, c, encode_set::fragment);
        break;
    }

    // Tested after the state has run, so a step back at eof keeps the loop going.
    if (pointer >= size) break;
  }
  return url;
}

}  // namespace

std::optional<parsed_url> url_parse(std::string_view input) {
  const auto url = parse_absolute(prepare_input(input));
  if (!url) return std::nullopt;
  // The values go in by position, so this depends on the member order of parsed_url. The last one
  // tells whether the URL carried credentials.
  parsed_url parsed{url->scheme,
                    serialize(*url),
                    url->host.value_or(""),
                    {},
                    !url->username.empty() || !url->password.empty()};
  if (!parsed.host.empty()) {
    parsed.origin = url->scheme + "://" + parsed.host;
    if (url->port) parsed.origin += ":" + std::to_string(*url->port);
  }
  return parsed;
}

}  // namespace velunta::url
