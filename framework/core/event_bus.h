#pragma once
// Page listeners by event name. Each listener belongs to one window's page; emitting an event
// reaches every listener of that name in every window, the sender's own included.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fw {

struct event_target {
  std::string window;
  std::uint64_t listener = 0;
};

class event_bus {
 public:
  std::uint64_t listen(const std::string& window, const std::string& event);
  // Only the window that registered a listener may remove it.
  void unlisten(const std::string& window, std::uint64_t listener);
  void forget_window(const std::string& window);
  std::vector<event_target> targets(const std::string& event) const;

 private:
  struct entry {
    std::string window;
    std::string event;
  };
  std::uint64_t next_ = 1;
  std::map<std::uint64_t, entry> listeners_;
};

}  // namespace fw
