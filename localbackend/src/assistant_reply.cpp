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

std::string clock_text(millis instant) {
  const local_date day = local_date_of(instant);
  const int minutes = static_cast<int>((instant - local_instant(day, 0)) / minute_ms);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
  return buffer;
}

std::string day_text(millis instant, const local_date& today) {
  const local_date day = local_date_of(instant);
  const auto same = [&](const local_date& other) {
    return day.year == other.year && day.month == other.month && day.day == other.day;
  };
  if (same(today)) return "hoje";
  if (same(add_days(today, 1))) return "amanhã";
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d", day.day, day.month);
  return buffer;
}

}  // namespace

assistant_answer answer_message(std::string_view text, const planning_context& context) {
  const std::string said = without_final_punctuation(fold_loose(trim(text)));
  if (said.rfind("quero ajustar", 0) == 0) {
    return {
        "Sem problema! Me conta o que mudar: o horário, a duração ou o dia. Por exemplo: "
        "*reunião amanhã às 15h por 1h*.",
        {},
        {"Reunião amanhã às 15h por 1h", "Responder e-mails hoje à tarde"}};
  }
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
  answer.content = "Separei " + count_text(answer.drafts.size()) + " para você:";
  for (const auto& draft : answer.drafts) {
    answer.content += "\n- " + draft.title;
    if (draft.start) {
      answer.content +=
          ", " + day_text(*draft.start, context.today) + " às " + clock_text(*draft.start);
    } else {
      answer.content += " (*sem horário livre*)";
    }
  }
  answer.content += "\n\nRevise os horários e aprove quando estiver tudo certo.";
  answer.suggested_replies = {"Tenho mais uma tarefa", "Pode deixar assim"};
  return answer;
}

}  // namespace localbackend
