/*
 * Compares, measures, checks and escapes UTF-8 text, using ICU where Unicode data is needed and
 * plain byte work elsewhere. Case folding underlies name comparison, and the loose variant strips
 * accents before folding. When ICU cannot supply a collator or transliterator, the functions fall
 * back to simpler behaviour instead of failing. Lengths come in three units here, so mind which
 * one a limit uses: bytes, code points or UTF-16 units.
 */
#include "text.h"

#include <unicode/coll.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <memory>

namespace localbackend {
namespace {

// ICU collators are safe for concurrent const use once built; one serves the process.
const icu::Collator* pt_br_collator() {
  // Built on first use, with the language guaranteeing a single initialization across threads. A
  // failure is remembered as null for the life of the process.
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(
        icu::Collator::createInstance(icu::Locale("pt", "BR"), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return collator.get();
}

bool prints_as_itself(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_UNASSIGNED:
      return false;
    default:
      return true;
  }
}

}  // namespace

std::string trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t begin = 0, end = text.size();
  while (begin < end && space(text[begin])) ++begin;
  while (end > begin && space(text[end - 1])) --end;
  // Text made up only of these four characters leaves begin equal to end and gives an empty
  // string.
  return std::string(text.substr(begin, end - begin));
}

std::string fold_case(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .foldCase()
      .toUTF8String(out);
  return out;
}

std::string fold_loose(std::string_view text) {
  // One instance per thread, so no two threads share a transliterator. NFD splits "é" into "e" and
  // a combining accent, the accent is removed, and NFC recomposes what remains.
  thread_local std::unique_ptr<icu::Transliterator> strip = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
        "NFD; [:Nonspacing Mark:] Remove; NFC", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  icu::UnicodeString value = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // Without the transliterator accents stay and only case is folded.
  if (strip) strip->transliterate(value);
  std::string out;
  value.foldCase().toUTF8String(out);
  return out;
}

bool same_name(std::string_view a, std::string_view b) { return fold_case(a) == fold_case(b); }

int compare_pt_br(const std::string& a, const std::string& b) {
  const icu::Collator* collator = pt_br_collator();
  // Falls back to byte order. Its result may be any negative or positive number, so callers should
  // test the sign and not compare with 1 or -1.
  if (!collator) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const auto order = collator->compareUTF8(a, b, status);
  if (U_FAILURE(status)) return a.compare(b);
  return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

std::string utf16_prefix(std::string_view text, size_t units) {
  size_t at = 0, used = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the sequence length: 0xC3, which starts "é", means 2. This relies on the
    // text being valid UTF-8.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Four-byte sequences are the code points above U+FFFF, which UTF-16 writes as a surrogate
    // pair. With units at 2, "a" followed by an emoji gives just "a", since the emoji would bring
    // the total to 3.
    const size_t cost = length == 4 ? 2 : 1;
    if (used + cost > units || at + length > text.size()) break;
    used += cost;
    at += length;
  }
  return std::string(text.substr(0, at));
}

size_t code_points(std::string_view text) {
  size_t count = 0;
  // Skips continuation bytes (10xxxxxx), so "é" stored as C3 A9 counts once. Written as "e" plus a
  // combining accent it counts twice.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool is_valid_email(std::string_view email) {
  if (email.size() > 254) return false;
  const size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos)
    return false;
  const std::string_view local = email.substr(0, at);
  const std::string_view domain = email.substr(at + 1);
  if (local.size() > 64 || domain.empty()) return false;
  for (const char c : email) {
    // The unsigned cast keeps bytes from 0x80 up out of the control range, so non-ASCII letters
    // are accepted.
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '(' || c == ')' || c == ',' ||
        c == ':' || c == ';' || c == '<' || c == '>' || c == '[' || c == ']' || c == '\\')
      return false;
  }
  const size_t dot = domain.rfind('.');
  // At least one character must follow the last dot: "a.b" has dot 1 and size 3 and passes, while
  // "a." has size 2 and is refused.
  if (dot == std::string_view::npos || dot == 0 || dot + 2 > domain.size()) return false;
  return domain.find("..") == std::string_view::npos && local.front() != '.' &&
         local.back() != '.' && domain.front() != '-' && domain.front() != '.';
}

std::string email_key(std::string_view email) {
  std::string key = trim(email);
  for (char& c : key) {
    // Only ASCII letters are lowered, without regard to locale; other letters keep their case and
    // so give distinct keys.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

bool is_valid_utf8(std::string_view text) {
  int32_t at = 0;
  const auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  while (at < length) {
    UChar32 c;
    // Advances at past the sequence and sets c negative when it is ill-formed.
    U8_NEXT(bytes, at, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string escape_unprintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t at = 0;
  while (at < length) {
    const int32_t begin = at;
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    char escape[16];
    if (c < 0) {
      // Each byte of a broken sequence on its own, so that the escape shows what was sent.
      for (int32_t i = begin; i < at; ++i) {
        std::snprintf(escape, sizeof escape, "\\x%02x", bytes[i]);
        out += escape;
      }
    } else if (c == '\\') {
      out += "\\\\";
    } else if (prints_as_itself(c)) {
      out.append(text.substr(static_cast<size_t>(begin), static_cast<size_t>(at - begin)));
    } else {
      std::snprintf(escape, sizeof escape, c < 0x80 ? "\\x%02x" : "\\u{%x}",
                    static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out;
}

}  // namespace localbackend
