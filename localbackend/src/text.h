#pragma once
// Text rules shared by the endpoints: names compared ignoring case, lists sorted as a
// Brazilian reader expects, and the small checks on e-mail addresses.

#include <string>
#include <string_view>
#include <vector>

namespace localbackend {

std::string trim(std::string_view text);
// Case-folded form (Unicode full folding), for comparing names ignoring case: "SAÚDE" = "saúde".
std::string fold_case(std::string_view text);
// Case-folded and without accents, for matching words typed loosely ("reuniao" = "Reunião").
std::string fold_loose(std::string_view text);
bool same_name(std::string_view a, std::string_view b);

// Three-way comparison under the pt-BR collation.
int compare_pt_br(const std::string& a, const std::string& b);

// At most `units` UTF-16 code units, never cutting a surrogate pair.
std::string utf16_prefix(std::string_view text, size_t units);
// Characters as a reader counts them ("é" is one), for the limits the messages state.
size_t code_points(std::string_view text);

bool is_valid_email(std::string_view email);
std::string email_key(std::string_view email);  // the form that is unique per account

bool is_valid_utf8(std::string_view text);
// The text with what would not print as itself on one line written as an escape: control and
// format characters and line separators as \u{202e} (ASCII ones as \x0a), bytes that are not
// UTF-8 as \xff, and a backslash doubled, so that no escape can be faked.
std::string escape_unprintable(std::string_view text);

}  // namespace localbackend
