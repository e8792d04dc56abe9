#pragma once
// The shared task runtime: a fixed pool of worker threads with timers. Commands run here, any
// number at once. A task that throws is reported on standard error and dropped; whatever it
// owned (an unanswered invocation) is released, so its call still settles.

#include <chrono>
#include <cstddef>
#include <memory>

#include "framework/framework.h"

namespace fw {

class task_runtime {
 public:
  explicit task_runtime(std::size_t threads);
  task_runtime(const task_runtime&) = delete;
  task_runtime& operator=(const task_runtime&) = delete;
  ~task_runtime();  // waits for the running tasks

  void spawn(unique_task task);
  void spawn_after(std::chrono::milliseconds delay, unique_task task);
  std::size_t thread_count() const;

 private:
  struct pool;
  std::unique_ptr<pool> pool_;
};

}  // namespace fw
