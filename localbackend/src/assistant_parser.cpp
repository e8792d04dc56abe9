/*
 * Cuts a message at hard ends into segments, each segment into tokens, and the tokens into
 * fragments at commas and "e"; a fragment that does not begin a task is glued back to the piece
 * before it. For each piece, read_item() lets a reader look for the day, the time, the period and
 * the length, in that order, and mark the tokens it takes. The unmarked tokens become the title,
 * and a piece left without a title gives no item.
 */
#include "assistant_parser.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "text.h"

namespace localbackend {
namespace {

// Matching goes by the folded core, while titles are built from the text, so accents survive in
// what the user reads. Tokens are marked rather than removed, because the passes look at a word's
// neighbours by position.
struct token {
  std::string text;             // as typed, without the punctuation around it
  std::string core;             // folded, without accents
  std::string separator = " ";  // what joined it to the token before
  bool used = false;            // taken by a day, time or length
};

bool is_punctuation(char c) {
  return c == ',' || c == '.' || c == ':' || c == '!' || c == '?' || c == '"' || c == '\'' ||
         c == '(' || c == ')' || c == ';';
}

// Splits on what always ends an item: line breaks, semicolons, sentence ends and ellipses.
std::vector<std::string> hard_segments(std::string_view text) {
  std::vector<std::string> segments;
  std::string current;
  const auto flush = [&] {
    if (!trim(current).empty()) segments.push_back(current);
    current.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A mark ends the item only before a space, a line break or the end of the text, so "10.30"
    // stays whole. Of "..." only the last dot splits; tokenize() strips the others.
    const bool at_end_or_space = i + 1 >= text.size() || text[i + 1] == ' ' || text[i + 1] == '\n';
    if (c == '\n' || c == ';' || ((c == '!' || c == '?' || c == '.') && at_end_or_space)) {
      flush();
    } else if (text.substr(i, 3) == "\xE2\x80\xA6") {  // "…"
      flush();
      // The character is three bytes long: two are skipped here and one by the loop's own step.
      i += 2;
    } else {
      current += c;
    }
  }
  flush();
  return segments;
}

std::vector<token> tokenize(const std::string& segment) {
  std::vector<token> tokens;
  std::string pending_separator = " ";
  size_t at = 0;
  while (at < segment.size()) {
    while (at < segment.size() && (segment[at] == ' ' || segment[at] == '\t')) ++at;
    size_t end = at;
    while (end < segment.size() && segment[end] != ' ' && segment[end] != '\t') ++end;
    std::string word = segment.substr(at, end - at);
    at = end;
    // A comma stripped from the end of a word is kept for the next token: in "pão, leite" it is
    // "leite" that gets the separator ", ". Marks inside a word stay, so "10:30" reaches
    // read_clock() whole.
    bool comma_after = false;
    while (!word.empty() && is_punctuation(word.back())) {
      comma_after = comma_after || word.back() == ',';
      word.pop_back();
    }
    size_t lead = 0;
    while (lead < word.size() && is_punctuation(word[lead])) ++lead;
    word = word.substr(lead);
    // Punctuation standing alone makes no token, but a comma in it still separates the tokens on
    // either side.
    if (word.empty()) {
      if (comma_after) pending_separator = ", ";
      continue;
    }
    token t;
    t.text = word;
    t.core = fold_loose(word);
    t.separator = pending_separator;
    tokens.push_back(std::move(t));
    pending_separator = comma_after ? ", " : " ";
  }
  return tokens;
}

bool is_one_of(const std::string& word, std::initializer_list<std::string_view> options) {
  return std::any_of(options.begin(), options.end(), [&](std::string_view o) { return word == o; });
}

// The index is the number days() compares with local_weekday(), so the order must keep to that
// function's numbering.
constexpr std::array<std::string_view, 7> weekdays{"domingo", "segunda", "terca", "quarta",
                                                   "quinta",  "sexta",   "sabado"};

std::optional<int> weekday_of(const std::string& core) {
  std::string word = core;
  // "segunda-feira" is cut to "segunda"; when "feira" is a separate word, days() takes it.
  if (const auto dash = word.find("-feira"); dash != std::string::npos) word = word.substr(0, dash);
  for (size_t d = 0; d < weekdays.size(); ++d) {
    if (word == weekdays[d]) return static_cast<int>(d);
  }
  return std::nullopt;
}

// Used twice: starts_item() lets such a word open a new task, and read_item() drops it from the
// front of the title, so "preciso terminar a proposta" becomes "Terminar a proposta".
bool is_lead_word(const std::string& core) {
  return is_one_of(core,
                   {"preciso", "tenho",    "vou",   "quero", "devo",   "lembrar", "nao", "fazer",
                    "tambem",  "depois",   "ainda", "mais",  "eu",     "que",     "de",  "esquecer",
                    "posso",   "precisar", "tem",   "ter",   "queria", "gostaria"});
}

// Words that look like verbs in the infinitive but are nouns.
bool is_infinitive(const std::string& core) {
  // Words of three letters, such as "ler", do not count as verbs, so they do not split an item by
  // themselves.
  if (core.size() < 4) return false;
  const std::string tail = core.substr(core.size() - 2);
  if (tail != "ar" && tail != "er" && tail != "ir" && tail != "or") return false;
  return !is_one_of(core,
                    {"acucar",  "lugar",    "mulher",   "colher",   "celular",   "familiar",
                     "melhor",  "pior",     "maior",    "menor",    "senhor",    "amor",
                     "favor",   "valor",    "cor",      "flor",     "professor", "doutor",
                     "diretor", "exterior", "interior", "anterior", "posterior", "computador"});
}

// Four characters at most keep the value well inside an int. The whole text must be read: "10h"
// fails although out already holds 10, so out may be used only after a true result.
bool is_number(const std::string& text, int& out) {
  if (text.empty() || text.size() > 4) return false;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), out);
  return code == std::errc() && end == text.data() + text.size();
}

std::optional<int> number_word(const std::string& core) {
  int value = 0;
  if (is_number(core, value)) return value;
  if (core == "um" || core == "uma") return 1;
  if (core == "dois" || core == "duas") return 2;
  if (core == "tres") return 3;
  if (core == "quatro") return 4;
  return std::nullopt;
}

// "10h", "10h30", "10:30", "10hs"; `marked` tells whether an "h" or ":" was written.
struct clock_reading {
  int hours;
  int minutes;
  bool marked;
};
std::optional<clock_reading> read_clock(const std::string& core) {
  size_t split = core.find_first_of("h:");
  const std::string hours_text = core.substr(0, split);
  int hours = 0, minutes = 0;
  if (!is_number(hours_text, hours) || hours_text.size() > 2) return std::nullopt;
  // A bare number could be a quantity as well as an hour, so it is handed back unmarked; times()
  // accepts it only after "às", "pelas" or "das".
  if (split == std::string::npos) return clock_reading{hours, 0, false};
  std::string rest = core.substr(split + 1);
  // The cut falls on the "h", so "10hs", "10hrs" and "10horas" leave "s", "rs" and "oras", which
  // stand for no minutes.
  if (rest == "s" || rest == "rs" || rest == "oras") rest.clear();
  // Minutes need two digits: "10h30" is read, "10h3" is not.
  if (!rest.empty() && (!is_number(rest, minutes) || rest.size() != 2)) return std::nullopt;
  if (core[split] == ':' && rest.empty()) return std::nullopt;
  if (hours > 23 || minutes > 59) return std::nullopt;
  return clock_reading{hours, minutes, true};
}

std::optional<local_date> read_date(const std::string& core, const local_date& today) {
  const auto slash = core.find('/');
  if (slash == std::string::npos) return std::nullopt;
  int day = 0, month = 0, year = today.year;
  const auto second = core.find('/', slash + 1);
  if (!is_number(core.substr(0, slash), day)) return std::nullopt;
  if (!is_number(core.substr(slash + 1,
                             second == std::string::npos ? std::string::npos : second - slash - 1),
                 month)) {
    return std::nullopt;
  }
  const bool year_given = second != std::string::npos;
  if (year_given) {
    if (!is_number(core.substr(second + 1), year)) return std::nullopt;
    // Two-digit years fall in this century: 25 becomes 2025.
    if (year < 100) year += 2000;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  local_date date{year, month, day};
  if (add_days(date, 0).day != day) return std::nullopt;  // 31/02 and the like
  // Without a year, a date already past moves to the next one: if today is 10/05, "03/02" goes on
  // a year, while "10/05" stays today. A date written with its year is kept as it is.
  if (!year_given && local_instant(date, 0) < local_instant(today, 0)) date.year += 1;
  return date;
}

// The passes share the tokens and skip those already marked, so their order matters: if lengths()
// ran before times(), it would take the "2h" of "às 2h" as a length. When a pass matches more than
// once, the last match is the one kept.
struct reader {
  std::vector<token>& t;
  const local_date& today;
  task_item& item;

  // Past the end this gives an empty string, so the passes can look ahead without checking bounds.
  const std::string& core(size_t i) const {
    static const std::string none;
    return i < t.size() ? t[i].core : none;
  }
  void take(size_t from, size_t to) {
    for (size_t i = from; i < to && i < t.size(); ++i) t[i].used = true;
  }
  // Day words, with the prepositions right before them.
  void days() {
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].used) continue;
      size_t end = i;
      std::optional<local_date> day;
      // The phrase has to be caught at its first word; "amanhã" reached by itself would give one
      // day ahead instead of two.
      if (core(i) == "depois" && core(i + 1) == "de" && core(i + 2) == "amanha") {
        day = add_days(today, 2);
        end = i + 3;
      } else if (core(i) == "amanha") {
        day = add_days(today, 1);
        end = i + 1;
      } else if (core(i) == "hoje") {
        day = today;
        end = i + 1;
      } else if (auto weekday = weekday_of(core(i))) {
        // If today is weekday 3, "segunda" (1) is (1 - 3 + 7) % 7 = 5 days ahead. Today's own
        // weekday gives 0 and is moved to the same day next week.
        int ahead = (*weekday - local_weekday(today) + 7) % 7;
        if (ahead == 0) ahead = 7;
        day = add_days(today, ahead);
        // The comparison adds one to the end when "feira" is a token of its own, so that it is
        // taken too.
        end = i + 1 + (core(i + 1) == "feira" || core(i + 1) == "-feira");
      } else if (auto date = read_date(core(i), today)) {
        day = date;
        end = i + 1;
      }
      if (!day) continue;
      // Walks back over as many of these words as there are: before "15/03", both words of "no
      // dia" go, or they would be left in the title.
      size_t start = i;
      while (start > 0 && !t[start - 1].used &&
             is_one_of(core(start - 1), {"na", "no", "nesta", "neste", "esta", "este", "proxima",
                                         "proximo", "para", "pra", "dia", "ate", "de"})) {
        --start;
      }
      take(start, end);
      item.day = day;
      i = end - 1;
    }
  }
  void times() {
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].used) continue;
      // A preposition taken by days() no longer counts. core(t.size()) is the empty string, which
      // matches none of the words below.
      const std::string& before = i > 0 && !t[i - 1].used ? core(i - 1) : core(t.size());
      const bool strong_at = is_one_of(before, {"as", "pelas", "das"});
      // "a" and "ao" are weaker than "as": they need a clock written with "h" or ":", so "à 1h" is
      // a time but "a 10" is not.
      const bool after_at = strong_at || is_one_of(before, {"a", "ao"});
      std::optional<int> minutes;
      if (core(i) == "meio-dia") {
        minutes = 12 * 60;
      } else if (auto clock = read_clock(core(i))) {
        // "às 10", "às 2h" and "10h30" are times; a bare "2h" or "1h30" is a length.
        const bool colon = core(i).find(':') != std::string::npos;
        const bool is_time = after_at ? (clock->marked || strong_at)
                                      : (clock->marked && (clock->hours >= 5 || colon));
        if (is_time) minutes = clock->hours * 60 + clock->minutes;
      }
      if (!minutes) continue;
      size_t end = i + 1;
      // The part of the day is read here because it settles the hour: "às 2h da tarde" is 120 +
      // 720 = 840 minutes. Left to periods(), "da tarde" would not match and would stay in the
      // title.
      if (core(end) == "da" || core(end) == "de") {
        const std::string& part = core(end + 1);
        if (part == "manha") {
          end += 2;
        } else if (part == "tarde" || part == "noite") {
          // Only hours before noon move, so "14h da tarde" stays at 840 minutes.
          if (*minutes < 12 * 60) *minutes += 12 * 60;
          end += 2;
        }
      }
      take(after_at ? i - 1 : i, end);
      item.time_minutes = *minutes;
      i = end - 1;
    }
  }
  void periods() {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (t[i].used || t[i + 1].used) continue;
      // A period needs its preposition: "à tarde" is taken, while "tarde" without one stays in the
      // title.
      if (!is_one_of(core(i), {"de", "pela", "na", "a", "durante"})) continue;
      day_period period = day_period::none;
      if (core(i + 1) == "manha") period = day_period::morning;
      if (core(i + 1) == "tarde") period = day_period::afternoon;
      if (core(i + 1) == "noite") period = day_period::evening;
      if (period == day_period::none) continue;
      take(i, i + 2);
      item.period = period;
    }
  }
  void lengths() {
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].used) continue;
      std::optional<int> minutes;
      size_t end = i + 1;
      const std::string& word = core(i);
      int number = 0;
      if (word == "meia" && core(i + 1) == "hora") {
        minutes = 30;
        end = i + 2;
      } else if (auto count = number_word(word);
                 count && is_one_of(core(i + 1), {"min", "mins", "minuto", "minutos"})) {
        minutes = *count;
        end = i + 2;
      } else if (count && is_one_of(core(i + 1), {"h", "hora", "horas"})) {
        minutes = *count * 60;
        end = i + 2;
        // "2 horas e meia" is 120 + 30 = 150 minutes.
        if (core(end) == "e" && core(end + 1) == "meia") {
          *minutes += 30;
          end += 2;
        }
      } else if (word.size() > 3 && word.compare(word.size() - 3, 3, "min") == 0 &&
                 is_number(word.substr(0, word.size() - 3), number)) {
        minutes = number;
      } else if (auto clock = read_clock(word); clock && clock->marked &&
                                                word.find(':') == std::string::npos &&
                                                clock->hours <= 4) {
        // These are the readings times() leaves alone, up to 4 hours and without a colon: "1h30"
        // is 60 + 30 = 90 minutes.
        minutes = clock->hours * 60 + clock->minutes;
      }
      // A length of zero is no length, and its words stay in the title.
      if (!minutes || *minutes <= 0) continue;
      size_t start = i;
      if (start > 0 && !t[start - 1].used &&
          is_one_of(core(start - 1), {"por", "durante", "leva", "em", "de"})) {
        --start;
      }
      take(start, end);
      // With the check above, a stored length is always between 1 and 720 minutes.
      item.length_minutes = std::min(*minutes, 12 * 60);
      i = end - 1;
    }
  }
};

// A fragment that names a day or a time ("reunião às 11h") is a task of its own.
bool mentions_when(const std::vector<token>& fragment, const local_date& today) {
  for (size_t i = 0; i < fragment.size(); ++i) {
    const std::string& core = fragment[i].core;
    if (is_one_of(core, {"hoje", "amanha"}) || weekday_of(core) || read_date(core, today)) {
      return true;
    }
    const auto clock = read_clock(core);
    const bool after_at = i > 0 && is_one_of(fragment[i - 1].core, {"as", "pelas", "das"});
    // A bare "2h" is more likely a length, so it opens no task: in "estudar inglês, 2h" it is
    // glued back and lengths() reads it as 120 minutes.
    if (clock && (after_at || (clock->marked && clock->hours >= 5))) return true;
  }
  return false;
}

bool starts_item(const std::vector<token>& fragment, const local_date& today) {
  if (mentions_when(fragment, today)) return true;
  for (const auto& t : fragment) {
    // These words do not tell whether a task begins, so the first other word decides: "também
    // comprar pão" opens one, "mais leite" does not.
    if (is_one_of(t.core, {"tambem", "depois", "ainda", "mais", "eu"})) continue;
    return is_lead_word(t.core) || is_infinitive(t.core);
  }
  return false;
}

std::string capitalise(const std::string& text) {
  // Works on code points, since an accented first letter takes more than one byte in UTF-8:
  // "ônibus" becomes "Ônibus". The replacement may differ in length from the letter it replaces.
  icu::UnicodeString value = icu::UnicodeString::fromUTF8(text);
  if (value.isEmpty()) return text;
  const icu::UnicodeString first = value.tempSubString(0, value.moveIndex32(0, 1)).toUpper();
  value.replace(0, value.moveIndex32(0, 1), first);
  std::string out;
  value.toUTF8String(out);
  return out;
}

std::optional<task_item> read_item(std::vector<token> tokens, const local_date& today) {
  task_item item;
  reader read{tokens, today, item};
  read.days();
  read.times();
  read.periods();
  read.lengths();
  // Holds pointers into tokens, which must not grow or shrink from here on.
  std::vector<const token*> rest;
  for (const auto& t : tokens) {
    if (!item.words.empty()) item.words += ' ';
    // Taken words go in as well. The single spaces matter: the planner finds whole words by the
    // spaces around them.
    item.words += t.core;
    if (!t.used) rest.push_back(&t);
  }
  size_t first = 0;
  while (first < rest.size() && is_lead_word(rest[first]->core)) ++first;
  // Connecting words left hanging at the end are cut off, for instance when the day or time that
  // followed them has been taken.
  size_t last = rest.size();
  while (last > first && is_one_of(rest[last - 1]->core, {"e", "de", "para", "pra", "as", "a", "no",
                                                          "na", "o", "que", "com"})) {
    --last;
  }
  std::string title;
  for (size_t i = first; i < last; ++i) {
    if (!title.empty()) title += rest[i]->separator == ", " ? ", " : " ";
    title += rest[i]->text;
  }
  // A piece that names only a day and a time, such as "amanhã às 10h", ends here.
  if (title.empty()) return std::nullopt;
  item.title = capitalise(title);
  return item;
}

}  // namespace

std::vector<task_item> parse_task_items(std::string_view text, const local_date& today) {
  std::vector<task_item> items;
  for (const auto& segment : hard_segments(text)) {
    std::vector<token> tokens = tokenize(segment);
    // Soft separators (a comma, the word "e") split only before words that begin a new task,
    // so "comprar pão, leite e ovos" stays one item.
    std::vector<std::vector<token>> fragments(1);
    // The list begins with one empty fragment, so back() is valid from the first token on.
    for (auto& t : tokens) {
      const bool comma = t.separator == ", ";
      // The "e" is dropped for now and put back below if what follows it is no task of its own.
      if (t.core == "e" && !fragments.back().empty()) {
        fragments.emplace_back();
        continue;
      }
      if (comma && !fragments.back().empty()) fragments.emplace_back();
      fragments.back().push_back(std::move(t));
    }
    std::vector<std::vector<token>> pieces;
    for (auto& fragment : fragments) {
      if (fragment.empty()) continue;
      // The first fragment of a segment opens a piece whatever it says, as there is nothing before
      // it to join.
      if (pieces.empty() || starts_item(fragment, today)) {
        pieces.push_back(std::move(fragment));
        continue;
      }
      auto& previous = pieces.back();
      // The first token still shows how the fragment was cut off. Without a comma it was at an
      // "e", which goes back in both for the title and for lengths(), which needs it to read "2
      // horas e meia".
      if (fragment.front().separator != ", ") {
        token joiner;
        joiner.text = "e";
        joiner.core = "e";
        previous.push_back(joiner);
      }
      for (auto& t : fragment) previous.push_back(std::move(t));
    }
    for (auto& piece : pieces) {
      if (auto item = read_item(std::move(piece), today)) items.push_back(std::move(*item));
    }
  }
  return items;
}

}  // namespace localbackend
