/*
 * Follows Portuguese free text on its way to dated drafts. parse_task_items splits a text into
 * items with a title and, where named, a day, a time, a period and a length; plan_drafts then
 * gives the items start times around what is already taken. Both work from a fixed Wednesday
 * instead of the real date, so the results do not depend on when the tests run. The planner tests
 * take their input from the parser, so a change in parsing can make them fail as well.
 */
#include <gtest/gtest.h>

#include "assistant_parser.h"
#include "assistant_planner.h"
#include "instant.h"
#include "test_server.h"

namespace localbackend::testing {
namespace {

// Wednesday 2030-05-15 in the machine's time zone.
const local_date wednesday{2030, 5, 15};

// Counts from local midnight of the instant's own day, so 11:00 gives 660 on any date. Where the
// day matters, a test has to check it separately with same_day.
int minutes_of(millis instant) {
  const local_date day = local_date_of(instant);
  return static_cast<int>((instant - local_instant(day, 0)) / minute_ms);
}

bool same_day(const local_date& a, const local_date& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The text is cut at the commas and at the "e" before "responder". "amanhã", "tenho", "às 10h" and
// "preciso" leave the titles, as does the closing "…", and each title gets a capital.
TEST(AssistantParser, TheSampleSentenceBecomesFourItemsWithTheirDayAndTime) {
  const auto items = parse_task_items(
      "amanhã tenho consulta às 10h, preciso terminar a proposta do Morvela, comprar presente da "
      "minha mãe e responder o Zanel…",
      wednesday);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].title, "Consulta");
  ASSERT_TRUE(items[0].day);
  EXPECT_TRUE(same_day(*items[0].day, {2030, 5, 16}));
  EXPECT_EQ(items[0].time_minutes, 10 * 60);
  EXPECT_EQ(items[1].title, "Terminar a proposta do Morvela");
  EXPECT_EQ(items[2].title, "Comprar presente da minha mãe");
  EXPECT_EQ(items[3].title, "Responder o Zanel");
  // The time belongs only to the item that named it and does not carry over to those after it.
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(items[i].time_minutes) << i;
}

TEST(AssistantParser, ReadsDaysTimesPeriodsAndLengths) {
  struct parse_case {
    const char* text;
    const char* title;
    // An empty optional means that the text named no such value and the parser must not make one
    // up.
    std::optional<local_date> day;
    std::optional<int> time;
    day_period period;
    std::optional<int> length;
  };
  // "quarta" said on Wednesday the 15th means the 22nd, not today, while "sexta-feira" is the
  // coming 17th. "10h30" is a time of day, 630 minutes, but "por 1h30" is a length of 90. In "às 3
  // da tarde" the period turns the hour into 15:00 and is used up, so period stays none.
  const parse_case cases[] = {
      {"hoje reunião de equipe 10h30",
       "Reunião de equipe",
       wednesday,
       10 * 60 + 30,
       day_period::none,
       {}},
      {"depois de amanhã ligar pro banco 10:30",
       "Ligar pro banco",
       local_date{2030, 5, 17},
       10 * 60 + 30,
       day_period::none,
       {}},
      {"na sexta-feira às 9 dentista",
       "Dentista",
       local_date{2030, 5, 17},
       9 * 60,
       day_period::none,
       {}},
      {"quarta estudar inglês por 1h30",
       "Estudar inglês",
       local_date{2030, 5, 22},
       {},
       day_period::none,
       90},
      {"dia 20/05 entregar relatório",
       "Entregar relatório",
       local_date{2030, 5, 20},
       {},
       day_period::none,
       {}},
      {"correr 30 min de manhã", "Correr", {}, {}, day_period::morning, 30},
      {"lavar roupa à tarde 1h", "Lavar roupa", {}, {}, day_period::afternoon, 60},
      {"jantar com amigos à noite 2 horas", "Jantar com amigos", {}, {}, day_period::evening, 120},
      {"às 3 da tarde pagar boletos", "Pagar boletos", {}, 15 * 60, day_period::none, {}},
      {"meditar meia hora", "Meditar", {}, {}, day_period::none, 30},
  };
  for (const auto& c : cases) {
    const auto items = parse_task_items(c.text, wednesday);
    ASSERT_EQ(items.size(), 1u) << c.text;
    const task_item& item = items[0];
    EXPECT_EQ(item.title, c.title) << c.text;
    // Presence is compared first and the days only when both exist, so a missing day is reported
    // and never dereferenced.
    EXPECT_EQ(item.day.has_value(), c.day.has_value()) << c.text;
    if (item.day && c.day) {
      EXPECT_TRUE(same_day(*item.day, *c.day)) << c.text;
    }
    EXPECT_EQ(item.time_minutes, c.time) << c.text;
    EXPECT_EQ(item.period, c.period) << c.text;
    EXPECT_EQ(item.length_minutes, c.length) << c.text;
  }
}

TEST(AssistantParser, SplitsOnlyWhereANewTaskBegins) {
  // Neither the comma nor the "e" splits here, because "leite" and "ovos" continue the shopping
  // list and start no task of their own. A line break and a semicolon do split, as the next text
  // shows.
  const auto shopping = parse_task_items("comprar pão, leite e ovos", wednesday);
  ASSERT_EQ(shopping.size(), 1u);
  EXPECT_EQ(shopping[0].title, "Comprar pão, leite e ovos");
  const auto lines = parse_task_items("Ligar para a Bia\nlimpar a cozinha; pagar a luz", wednesday);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].title, "Pagar a luz");
  // Blanks and punctuation alone give no item, not one with an empty title.
  EXPECT_TRUE(parse_task_items("  ... ", wednesday).empty());
}

// Leaves busy, blocked and the categories unset; each test adds just what it needs.
planning_context context_at(int hour) {
  planning_context context;
  context.today = wednesday;
  context.now = local_instant(wednesday, hour * 60);
  return context;
}

TEST(AssistantPlanner, PlacesDraftsInFreeQuarterHoursAvoidingSchedulesPausesAndEachOther) {
  planning_context context = context_at(6);
  // Busy spans are instants on one date, while a pause is given in minutes of the day: 570 to 600
  // is 09:30 to 10:00.
  context.busy.push_back({local_instant(wednesday, 8 * 60), local_instant(wednesday, 9 * 60)});
  context.blocked.push_back({"Almoço", 9 * 60 + 30, 10 * 60, "blocked", {}});
  const auto drafts = plan_drafts(parse_task_items("hoje responder e-mails, escrever relatório, "
                                                   "reunião às 11h",
                                                   wednesday),
                                  context);
  ASSERT_EQ(drafts.size(), 3u);
  // The fixed 11:00 meeting is placed first; the others go round it and round the pause.
  EXPECT_EQ(minutes_of(*drafts[2].start), 11 * 60);
  // Although now is 06:00, the free hours before 08:00 are not used; 08:00 to 09:00 is busy, so
  // 09:00 comes first.
  EXPECT_EQ(minutes_of(*drafts[0].start), 9 * 60);  // 15 minutes fit before the pause
  EXPECT_EQ(drafts[0].type, "quick");
  EXPECT_EQ(drafts[0].group, "Trabalho");
  EXPECT_EQ(drafts[0].group_color, "blue");
  // The gap from 09:15 to 09:30 and the hour from 10:00 to 11:00 are both too short for 90
  // minutes. Starting at 12:00 also shows that the meeting was given an hour.
  EXPECT_EQ(minutes_of(*drafts[1].start), 12 * 60);  // 90 minutes: after the meeting
  EXPECT_EQ(*drafts[1].end - *drafts[1].start, 90 * minute_ms);
}

TEST(AssistantPlanner, StartsAfterNowAndMovesUndatedDraftsToTheNextDayWhenTheDayIsOver) {
  planning_context context = context_at(21);
  context.now += 7 * minute_ms;  // 21:07
  const auto drafts =
      plan_drafts(parse_task_items("ler 15 min, estudar 2 horas", wednesday), context);
  ASSERT_EQ(drafts.size(), 2u);
  // The first quarter hour after 21:07 is 21:15. Two hours from 21:30 would last until 23:30,
  // which is too late, so the second draft moves to 08:00 the next day.
  EXPECT_EQ(minutes_of(*drafts[0].start), 21 * 60 + 15);
  EXPECT_TRUE(same_day(local_date_of(*drafts[1].start), {2030, 5, 16}));
  EXPECT_EQ(minutes_of(*drafts[1].start), 8 * 60);
}

TEST(AssistantPlanner, GroupsFollowTheUsersCategoriesIgnoringCaseThenKeywordsThenTheDefault) {
  planning_context context = context_at(6);
  // "dentista" leads to the health group by keyword and keeps the user's own spelling, "saúde";
  // "projeto zeta" matches a category name despite its case; the plants match nothing and take the
  // default.
  context.categories = {"saúde", "Projeto Zeta", "Casa"};
  context.default_category = "Casa";
  const auto drafts = plan_drafts(
      parse_task_items("marcar dentista\nrevisar projeto zeta\nregar as plantas\ncomprar pilhas",
                       wednesday),
      context);
  ASSERT_EQ(drafts.size(), 4u);
  EXPECT_EQ(drafts[0].group, "saúde");
  // A group from the user's own list comes without a colour. "Compras" is not in that list, so the
  // draft brings one along.
  EXPECT_FALSE(drafts[0].group_color);
  EXPECT_EQ(drafts[1].group, "Projeto Zeta");
  EXPECT_EQ(drafts[2].group, "Casa");
  EXPECT_EQ(drafts[3].group, "Compras");
  EXPECT_EQ(drafts[3].group_color, "orange");
}

}  // namespace
}  // namespace localbackend::testing
