#include "url/uts46.h"

#include <unicode/uidna.h>

#include <cstdint>
#include <memory>

namespace velunta::url {

namespace {

struct uidna_closer {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// Built once and only read afterwards, which ICU allows from any number of threads.
const UIDNA* url_idna() {
  static const std::unique_ptr<UIDNA, uidna_closer> idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened = uidna_openUTS46(
        UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status);
    if (U_FAILURE(status)) {
      uidna_close(opened);
      opened = nullptr;
    }
    return std::unique_ptr<UIDNA, uidna_closer>(opened);
  }();
  return idna.get();
}

// CheckHyphens and VerifyDnsLength are off for a URL's host: these are their errors.
constexpr std::uint32_t ignored_errors =
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

// Debian's ICU carries the mapping table of Unicode 15.0, which maps U+1E9E (ẞ) to "ss"; from
// Unicode 16.0 on it maps to U+00DF (ß), which nontransitional processing keeps. "ss" would
// name another domain than the one the user sees, so the newer mapping is applied first.
std::string with_capital_sharp_s_lowered(std::string_view domain) {
  constexpr std::string_view capital_sharp_s = "\xE1\xBA\x9E";
  constexpr std::string_view sharp_s = "\xC3\x9F";
  std::string out;
  out.reserve(domain.size());
  std::size_t start = 0;
  for (std::size_t found = domain.find(capital_sharp_s); found != std::string_view::npos;
       found = domain.find(capital_sharp_s, start)) {
    out.append(domain.substr(start, found - start));
    out.append(sharp_s);
    start = found + capital_sharp_s.size();
  }
  out.append(domain.substr(start));
  return out;
}

}  // namespace

std::optional<std::string> uts46_to_ascii(std::string_view domain) {
  const UIDNA* idna = url_idna();
  if (idna == nullptr) return std::nullopt;
  const std::string input = with_capital_sharp_s_lowered(domain);
  if (input.size() > INT32_MAX) return std::nullopt;
  const auto length = static_cast<int32_t>(input.size());

  std::string ascii(input.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        uidna_nameToASCII_UTF8(idna, input.data(), length, ascii.data(),
                               static_cast<int32_t>(ascii.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      ascii.assign(static_cast<std::size_t>(written), '\0');
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~ignored_errors) != 0) return std::nullopt;
    ascii.resize(static_cast<std::size_t>(written));
    return ascii;
  }
  return std::nullopt;
}

}  // namespace velunta::url
