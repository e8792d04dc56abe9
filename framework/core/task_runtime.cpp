#include "framework/task_runtime.h"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <cstdio>
#include <exception>
#include <thread>

namespace fw {
namespace {

void run_guarded(unique_task& task) {
  try {
    task();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "task failed: %s\n", failure.what());
  } catch (...) {
    std::fprintf(stderr, "task failed with an unknown exception\n");
  }
}

}  // namespace

struct task_runtime::pool {
  explicit pool(std::size_t threads) : workers(threads), threads(threads) {}
  asio::thread_pool workers;
  std::size_t threads;
};

task_runtime::task_runtime(std::size_t threads)
    : pool_(std::make_unique<pool>(std::max<std::size_t>(threads, 1))) {}

task_runtime::~task_runtime() { pool_->workers.join(); }

void task_runtime::spawn(unique_task task) {
  asio::post(pool_->workers, [task = std::move(task)]() mutable { run_guarded(task); });
}

void task_runtime::spawn_after(std::chrono::milliseconds delay, unique_task task) {
  auto timer = std::make_shared<asio::steady_timer>(pool_->workers, delay);
  timer->async_wait([timer, task = std::move(task)](const asio::error_code& failure) mutable {
    if (!failure) run_guarded(task);
  });
}

std::size_t task_runtime::thread_count() const { return pool_->threads; }

task_runtime& runtime_get() {
  // Created on first use; at least four workers so that a few blocking commands (network,
  // visibility queries) never starve the others.
  static task_runtime shared(std::max(4u, std::thread::hardware_concurrency()));
  return shared;
}

void runtime_spawn(unique_task task) { runtime_get().spawn(std::move(task)); }

}  // namespace fw
