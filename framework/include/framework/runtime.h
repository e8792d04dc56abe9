#pragma once
// The task runtime: a shared thread pool, created on first use. Commands run here.

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace fw {

// A move-only task, so that a command's task can own its invocation.
class unique_task {
 public:
  unique_task() = default;
  template <class F>
  requires(std::invocable<F&> && !std::same_as<std::decay_t<F>, unique_task>) unique_task(F work)
      : work_(std::make_unique<holder<F>>(std::move(work))) {}
  void operator()() { work_->run(); }
  explicit operator bool() const { return work_ != nullptr; }

 private:
  struct runnable {
    virtual ~runnable() = default;
    virtual void run() = 0;
  };
  template <class F>
  struct holder final : runnable {
    explicit holder(F work) : work(std::move(work)) {}
    void run() override { work(); }
    F work;
  };
  std::unique_ptr<runnable> work_;
};

class task_runtime;
task_runtime& runtime_get();
void runtime_spawn(unique_task task);
// For a task that blocks on the network: it runs beside the runtime, never holding its workers.
void runtime_spawn_blocking(unique_task task);
// Leaving the program: from now on a task spawned is dropped unrun (releasing what it owned, so an
// invocation it held still settles), and runtime_stopping() tells the tasks that wait on the
// network to give up. Returns once every task already started or queued has ended.
void runtime_shutdown();
// Whether runtime_shutdown has begun; a long wait polls it and ends early.
bool runtime_stopping();

}  // namespace fw
