/*
 * Answers one chat message, trying a few fixed phrases before reading it as a list of tasks. A
 * folded copy of the message, without closing punctuation, is compared with the phrases, while the
 * task parser gets the text as it was sent. Items found go to the planner, and the answer tells
 * how many drafts came back and how many of them have no start time. No state is kept between
 * messages, so a follow-up such as "tenho mais uma tarefa" is answered from its own words alone.
 */
#include "assistant_reply.h"

#include <cstdio>

#include "text.h"

namespace localbackend {
namespace {

std::string without_final_punctuation(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?')) {
    text.pop_back();
  }
  return text;
}

std::string count_text(size_t count) {
  return count == 1 ? "**1 tarefa**" : "**" + std::to_string(count) + " tarefas**";
}

// Counts the minutes since local midnight of the instant's own day: 845 minutes give 845 / 60 = 14
// and 845 % 60 = 5, so "14:05".
std::string clock_text(millis instant) {
  const local_date day = local_date_of(instant);
  const int minutes = static_cast<int>((instant - local_instant(day, 0)) / minute_ms);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
  return buffer;
}

}  // namespace

// The date comes from the start alone, so a block that crosses midnight shows one day, as in
// "18/12, 23:30–00:15".
std::string day_and_time_text(millis start, millis end) {
  const local_date day = local_date_of(start);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d", day.day, day.month);
  return std::string(buffer) + ", " + clock_text(start) + "–" + clock_text(end);
}

assistant_answer answer_message(std::string_view text, const planning_context& context) {
  // Phrases compared with this text must be written the way fold_loose leaves them, like "ola"
  // below, or they cannot match.
  const std::string said = without_final_punctuation(fold_loose(trim(text)));
  // A prefix is enough here, so words may follow; the phrases further down must be the whole
  // message.
  if (said.rfind("quero ajustar", 0) == 0) {
    return {
        "Sem problema! Me conta o que mudar: o horário, a duração ou o dia. Por exemplo: "
        "*reunião amanhã às 15h por 1h*.",
        {},
        {"Reunião amanhã às 15h por 1h", "Responder e-mails hoje à tarde"}};
  }
  // Whole-message equality lets a greeting followed by a task fall through to the parser instead
  // of losing the task.
  for (const char* greeting : {"oi", "ola", "bom dia", "boa tarde", "boa noite", "tudo bem",
                               "obrigado", "obrigada", "valeu", "ok"}) {
    if (said == greeting || said == std::string(greeting) + " mavi") {
      return {"Oi! Me conta o que você tem pra fazer hoje ou amanhã, que eu organizo pra você.",
              {},
              {"Amanhã tenho reunião às 10h", "Hoje preciso responder e-mails"}};
    }
  }
  if (said == "pode deixar assim") {
    return {"Perfeito! É só aprovar as tarefas acima quando quiser.", {}, {}};
  }
  if (said == "tenho mais uma tarefa" || said == "tenho mais coisas") {
    return {"Claro! Me conta o que mais você precisa fazer.", {}, {}};
  }
  const std::vector<task_item> items = parse_task_items(text, context.today);
  if (items.empty()) {
    return {
        "Me conta o que você tem pra fazer, do jeito que vier. Eu separo as tarefas e "
        "encontro horários livres no seu dia.",
        {},
        {"Amanhã tenho reunião às 10h", "Hoje preciso responder e-mails"}};
  }

  assistant_answer answer;
  answer.drafts = plan_drafts(items, context);
  // The text names no title and no time: the user edits those in the drafts before approving,
  // and a text that repeated them would then tell something else than what gets created.
  const size_t count = answer.drafts.size();
  size_t undated = 0;
  // A draft without a start is one for which no free slot was found.
  for (const auto& draft : answer.drafts) undated += draft.start ? 0 : 1;
  answer.content = "Separei " + count_text(count) + " para você.";
  if (undated == count) {
    answer.content += " Não achei horário livre no seu dia.";
  } else if (undated > 0) {
    answer.content +=
        " Não achei horário livre para " +
        (undated == 1 ? std::string("*uma delas*.") : "*" + std::to_string(undated) + " delas*.");
  }
  answer.content += "\n\nRevise os horários e aprove quando estiver tudo certo.";
  answer.suggested_replies = {"Tenho mais uma tarefa", "Pode deixar assim"};
  return answer;
}

}  // namespace localbackend
