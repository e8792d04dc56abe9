#pragma once
// The shared task runtime: a fixed pool of worker threads. Commands run here, any
// number at once. A task that throws is reported on standard error and dropped; whatever it
// owned (an unanswered invocation) is released, so its call still settles.

#include <chrono>
#include <cstddef>
#include <memory>

#include "framework/runtime.h"

namespace fw {

// Work that waits on something slow outside the process (a network transfer with a long time
// limit) runs here instead: each task gets a thread at once, reusing one that is idle, so any
// number of such waits holds neither the runtime's workers nor each other. Idle threads end
// after a while.
class blocking_pool {
 public:
  explicit blocking_pool(std::chrono::milliseconds idle_limit = std::chrono::seconds(30));
  blocking_pool(const blocking_pool&) = delete;
  blocking_pool& operator=(const blocking_pool&) = delete;
  ~blocking_pool();  // waits for the running tasks

  void spawn(unique_task task);
  // Runs what is queued, waits for the running tasks, and drops whatever is spawned afterwards.
  void join();
  std::size_t thread_count() const;

 private:
  struct state;
  static void serve(const std::shared_ptr<state>& pool);
  std::shared_ptr<state> state_;
};

class task_runtime {
 public:
  explicit task_runtime(std::size_t threads);
  task_runtime(const task_runtime&) = delete;
  task_runtime& operator=(const task_runtime&) = delete;
  ~task_runtime();  // waits for the running tasks

  void spawn(unique_task task);
  // Runs what is queued and waits for the running tasks; later spawns are never run.
  void join();
  std::size_t thread_count() const;

 private:
  struct pool;
  std::unique_ptr<pool> pool_;
};

}  // namespace fw
