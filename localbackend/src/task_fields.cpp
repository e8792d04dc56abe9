/*
 * Normalizes and range-checks task fields, answering either the value to store or an error text in
 * Portuguese for the user.
 */
#include "task_fields.h"

#include "text.h"

namespace localbackend {
namespace {

constexpr size_t max_title_length = 500;
constexpr size_t max_group_length = 100;
// 7 * 24 * 60 is 10080, the figure spelled out in the error text below; change both together.
constexpr std::int64_t max_estimate = 7 * 24 * 60;

}  // namespace

fw::result<std::string> clean_title(std::string_view title) {
  std::string clean = trim(title);
  // Counted after trimming and in code points, not bytes: 500 times "é" takes 1000 bytes and still
  // passes.
  if (code_points(clean) > max_title_length) {
    return fw::error{"O título pode ter no máximo 500 caracteres."};
  }
  return clean;
}

fw::result<std::string> clean_group(std::string_view group) {
  std::string clean = trim(group);
  if (code_points(clean) > max_group_length) {
    return fw::error{"O grupo pode ter no máximo 100 caracteres."};
  }
  return clean;
}

fw::status check_estimate(std::optional<std::int64_t> minutes) {
  // No estimate passes, and both 0 and 10080 are accepted.
  if (minutes && (*minutes < 0 || *minutes > max_estimate)) {
    return fw::error{"A estimativa deve ficar entre 0 e 10080 minutos."};
  }
  return {};
}

fw::status check_task_type(const std::string& type) {
  if (type != "standard" && type != "quick") {
    return fw::error{"O tipo deve ser \"standard\" ou \"quick\"."};
  }
  return {};
}

}  // namespace localbackend
