/*
 * Turns parsed items into drafts with a group, an estimate and, where one can be found, a start
 * and an end. plan_drafts() first settles a day for the items, then fills in the drafts from
 * keywords and categories, and last places them in three passes through a day_planner. Each placed
 * draft is reserved there, so later searches go round it. Items, days and drafts are matched by
 * index throughout.
 */
#include "assistant_planner.h"

#include <array>
#include <string_view>

#include "text.h"

namespace localbackend {
namespace {

constexpr int slot_minutes = 15;

// The word is compared whole, so each form that should match needs its own entry. The estimate is
// in minutes.
struct keyword {
  std::string_view word;  // folded, without accents
  std::string_view group;
  int estimate;
};
// The size is written out and must follow the entries: a larger number would leave blank keywords
// at the end.
constexpr std::array<keyword, 40> keywords{{
    {"consulta", "Saúde", 60},       {"medico", "Saúde", 60},          {"dentista", "Saúde", 60},
    {"exame", "Saúde", 60},          {"academia", "Saúde", 60},        {"treino", "Saúde", 60},
    {"treinar", "Saúde", 60},        {"correr", "Saúde", 45},          {"terapia", "Saúde", 60},
    {"farmacia", "Saúde", 20},       {"reuniao", "Trabalho", 60},      {"proposta", "Trabalho", 90},
    {"relatorio", "Trabalho", 90},   {"apresentacao", "Trabalho", 90}, {"projeto", "Trabalho", 90},
    {"cliente", "Trabalho", 60},     {"planilha", "Trabalho", 60},     {"e-mail", "Trabalho", 15},
    {"email", "Trabalho", 15},       {"e-mails", "Trabalho", 15},      {"emails", "Trabalho", 15},
    {"responder", "Trabalho", 15},   {"comprar", "Compras", 30},       {"mercado", "Compras", 60},
    {"supermercado", "Compras", 60}, {"presente", "Compras", 30},      {"estudar", "Estudos", 60},
    {"aula", "Estudos", 60},         {"curso", "Estudos", 60},         {"prova", "Estudos", 90},
    {"ler", "Estudos", 30},          {"limpar", "Casa", 45},           {"lavar", "Casa", 30},
    {"arrumar", "Casa", 45},         {"cozinhar", "Casa", 45},         {"pagar", "Casa", 15},
    {"contas", "Casa", 15},          {"boleto", "Casa", 15},           {"ligar", "Pessoal", 15},
    {"aniversario", "Pessoal", 30},
}};

// Used only for groups that are not among the user's categories; "Geral" falls through to the last
// colour.
const char* color_for_group(std::string_view group) {
  if (group == "Saúde") return "green";
  if (group == "Trabalho") return "blue";
  if (group == "Compras") return "orange";
  if (group == "Estudos") return "purple";
  if (group == "Casa") return "teal";
  if (group == "Pessoal") return "pink";
  return "indigo";
}

// The added spaces make only whole words match, at the ends of the text too: "ler" is not found in
// "colher". A phrase of several words has to appear in one run.
bool contains_words(const std::string& words, const std::string& phrase) {
  if (phrase.empty()) return false;
  return (" " + words + " ").find(" " + phrase + " ") != std::string::npos;
}

// The earliest word in the item wins, not the earliest in the table: "pagar consulta" gives
// "pagar", so 15 minutes and "Casa".
const keyword* first_keyword(const std::string& words) {
  const keyword* found = nullptr;
  size_t found_at = std::string::npos;
  const std::string padded = " " + words + " ";
  for (const auto& k : keywords) {
    const size_t at = padded.find(" " + std::string(k.word) + " ");
    if (at != std::string::npos && at < found_at) {
      found = &k;
      found_at = at;
    }
  }
  return found;
}

struct group_choice {
  std::string group;
  bool is_category;
};

// A category named in the item comes first, then the keyword's group, then the default category,
// and "Geral" last. Where a category fits, its own spelling is returned; is_category tells the
// caller that no colour is needed.
group_choice choose_group(const task_item& item, const keyword* matched,
                          const planning_context& context) {
  for (const auto& name : context.categories) {
    if (contains_words(item.words, fold_loose(name))) return {name, true};
  }
  if (matched) {
    for (const auto& name : context.categories) {
      if (same_name(name, matched->group)) return {name, true};
    }
    return {std::string(matched->group), false};
  }
  if (context.default_category) return {*context.default_category, true};
  for (const auto& name : context.categories) {
    if (same_name(name, "Geral")) return {name, true};
  }
  return {"Geral", false};
}

// Keeps a reference to the context, which must outlive the planner.
class day_planner {
 public:
  explicit day_planner(const planning_context& context) : context_(context) {}

  // The first free slot of the day within [from, to) minutes of the day; nothing when full.
  std::optional<millis> first_free(const local_date& day, int from, int to, int length) const {
    const millis day_start = local_instant(day, 0);
    // The range asked for is cut to the planning window: an evening of 18:00 to 22:00 in a window
    // ending at 20:00 leaves 18:00 to 20:00. If nothing is left, the loop below does not run.
    millis earliest = local_instant(day, std::max(from, context_.window_start));
    const millis latest_end = local_instant(day, std::min(to, context_.window_end));
    if (day.year == context_.today.year && day.month == context_.today.month &&
        day.day == context_.today.day) {
      // Today's search starts no earlier than now; other days have no such limit.
      earliest = std::max(earliest, context_.now);
    }
    // Slots start on quarter hours of the local day.
    const millis slot = slot_minutes * minute_ms;
    // Rounds up to a quarter counted from the start of the day: 10:07 is minute 607, (607 + 14) /
    // 15 = 41, and 41 * 15 = 615 is 10:15. A time already on a quarter stays.
    millis start = day_start + ((earliest - day_start + slot - 1) / slot) * slot;
    for (; start + length * minute_ms <= latest_end; start += slot) {
      if (is_free(day, start, start + length * minute_ms)) return start;
    }
    return std::nullopt;
  }

  // Nothing is checked here, so explicit times may overlap each other or a busy interval.
  void reserve(millis start, millis end) { placed_.push_back({start, end}); }

 private:
  bool is_free(const local_date& day, millis start, millis end) const {
    const auto overlaps = [&](const interval& busy) {
      // Intervals that only touch do not overlap: one ending at 10:00 leaves 10:00 free to start.
      return busy.start < end && busy.end > start;
    };
    for (const auto& busy : context_.busy) {
      if (overlaps(busy)) return false;
    }
    for (const auto& busy : placed_) {
      if (overlaps(busy)) return false;
    }
    const int weekday = local_weekday(day);
    for (const auto& routine : context_.blocked) {
      if (!routine.start_minutes || !routine.end_minutes) continue;
      // A routine without weekdays applies to every day.
      bool today = routine.days_of_week.empty();
      for (const int d : routine.days_of_week) today = today || d == weekday;
      if (!today) continue;
      // An end at or before the start means past midnight and is cut there: 22:00 to 06:00 blocks
      // this day from 22:00 to 24:00. Uncut, the interval would end before it began and block
      // nothing.
      const int routine_end =
          *routine.end_minutes > *routine.start_minutes ? *routine.end_minutes : 24 * 60;
      if (overlaps({local_instant(day, *routine.start_minutes), local_instant(day, routine_end)})) {
        return false;
      }
    }
    return true;
  }

  const planning_context& context_;
  std::vector<interval> placed_;
};

// Minutes of the day. Without a period the whole day is returned, and first_free() narrows it to
// the planning window.
std::pair<int, int> period_range(day_period period) {
  switch (period) {
    case day_period::morning:
      return {8 * 60, 12 * 60};
    case day_period::afternoon:
      return {12 * 60, 18 * 60};
    case day_period::evening:
      return {18 * 60, 22 * 60};
    case day_period::none:
      break;
  }
  return {0, 24 * 60};
}

}  // namespace

std::vector<task_draft> plan_drafts(const std::vector<task_item>& items,
                                    const planning_context& context) {
  std::vector<task_draft> drafts;
  std::vector<std::optional<local_date>> days;
  // An item without a day of its own takes the day named last before it, or else the first
  // one named after it ("amanhã tenho consulta, preciso terminar a proposta").
  std::optional<local_date> named;
  for (const auto& item : items) {
    if (item.day) named = item.day;
    days.push_back(item.day ? item.day : named);
  }
  std::optional<local_date> later;
  // Only items before the first named day are still empty here. With days (none, Tuesday, none,
  // Friday), the first loop gives the third item Tuesday and this one gives the first item
  // Tuesday. If no item names a day, all stay empty.
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i].day) later = items[i].day;
    if (!days[i]) days[i] = later;
  }

  for (const auto& item : items) {
    const keyword* matched = first_keyword(item.words);
    const group_choice group = choose_group(item, matched, context);
    task_draft draft;
    draft.title = item.title;
    draft.group = group.group;
    if (!group.is_category) draft.group_color = color_for_group(group.group);
    // A length in the message beats the keyword's estimate, which beats the 30 minutes used when
    // neither is known.
    draft.estimate = item.length_minutes ? *item.length_minutes : matched ? matched->estimate : 30;
    draft.type = draft.estimate <= 15 ? "quick" : "standard";
    drafts.push_back(std::move(draft));
  }

  day_planner planner(context);
  // Explicit times first, then the drafts asking for a period, then the rest, so the free slots
  // go round the fixed appointments.
  for (const int pass : {0, 1, 2}) {
    // Within a pass the items go in message order, so the earlier one gets the earlier slot when
    // both want the same range.
    for (size_t i = 0; i < items.size(); ++i) {
      const task_item& item = items[i];
      const int kind = item.time_minutes ? 0 : item.period != day_period::none ? 1 : 2;
      if (kind != pass) continue;
      task_draft& draft = drafts[i];
      const local_date day = days[i].value_or(context.today);
      if (item.time_minutes) {
        // The stated time is kept as it is, without asking whether it is free, past or inside the
        // window.
        draft.start = local_instant(day, *item.time_minutes);
      } else {
        const auto [from, to] = period_range(item.period);
        // A day that was named or inherited is the only one tried; otherwise the search runs from
        // today over days_searched days.
        const int tries = days[i] ? 1 : days_searched;
        for (int ahead = 0; ahead < tries && !draft.start; ++ahead) {
          const local_date candidate = add_days(day, ahead);
          draft.start = planner.first_free(candidate, from, to, draft.estimate);
          // When the period has no room, the rest of the same day is tried before the next day: a
          // full afternoon can give a morning slot.
          if (!draft.start && item.period != day_period::none) {
            draft.start = planner.first_free(candidate, 0, 24 * 60, draft.estimate);
          }
        }
      }
      if (draft.start) {
        draft.end = *draft.start + draft.estimate * minute_ms;
        // Reserved only if both ends can be kept, so a draft that loses its time blocks no slot
        // for the others.
        if (is_writable(*draft.start) && is_writable(*draft.end)) {
          planner.reserve(*draft.start, *draft.end);
        } else {
          // A time no client could read back leaves the draft without one, like a full day.
          draft.start.reset();
          draft.end.reset();
        }
      }
    }
  }
  return drafts;
}

}  // namespace localbackend
