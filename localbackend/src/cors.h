#pragma once
// Cross-origin access for the planner's pages only: the shell's asset origin and the
// development server. Other origins get no CORS headers, so browsers keep their pages out.

#include <httplib.h>

#include <string>
#include <vector>

namespace localbackend {

class cors_policy {
 public:
  explicit cors_policy(std::vector<std::string> allowed_origins);

  bool allows(const std::string& origin) const;
  // Adds the headers that let an allowed origin read the answer.
  void decorate(const httplib::Request& req, httplib::Response& res) const;
  // Answers a preflight: 204 with the allowed methods and headers, or 403 for another origin.
  void answer_preflight(const httplib::Request& req, httplib::Response& res) const;

 private:
  std::vector<std::string> allowed_;
};

}  // namespace localbackend
