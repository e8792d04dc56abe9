#include "framework/task_runtime.h"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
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

struct blocking_pool::state {
  std::chrono::milliseconds idle_limit;
  mutable std::mutex mutex;
  std::condition_variable work_added;
  std::condition_variable thread_ended;
  std::deque<unique_task> queue;
  std::size_t threads = 0;
  std::size_t idle = 0;
  bool stopping = false;
};

void blocking_pool::serve(const std::shared_ptr<state>& pool) {
  std::unique_lock lock(pool->mutex);
  for (;;) {
    ++pool->idle;
    pool->work_added.wait_for(lock, pool->idle_limit,
                              [&] { return !pool->queue.empty() || pool->stopping; });
    --pool->idle;
    // Idle for too long, or the pool is going away with nothing left to run.
    if (pool->queue.empty()) break;
    unique_task task = std::move(pool->queue.front());
    pool->queue.pop_front();
    lock.unlock();
    run_guarded(task);
    lock.lock();
  }
  --pool->threads;
  // The destructor may go on now; this thread's own reference keeps the state alive until it
  // has let go of the lock.
  pool->thread_ended.notify_all();
}

blocking_pool::blocking_pool(std::chrono::milliseconds idle_limit)
    : state_(std::make_shared<state>()) {
  state_->idle_limit = idle_limit;
}

blocking_pool::~blocking_pool() { join(); }

void blocking_pool::join() {
  std::unique_lock lock(state_->mutex);
  state_->stopping = true;
  state_->work_added.notify_all();
  state_->thread_ended.wait(lock, [&] { return state_->threads == 0; });
}

void blocking_pool::spawn(unique_task task) {
  std::unique_lock lock(state_->mutex);
  if (state_->stopping) {
    lock.unlock();  // dropping the task may answer a call, which must not wait on this lock
    return;
  }
  state_->queue.push_back(std::move(task));
  if (state_->idle >= state_->queue.size()) {
    state_->work_added.notify_one();
    return;
  }
  ++state_->threads;
  std::thread([pool = state_] { serve(pool); }).detach();
}

std::size_t blocking_pool::thread_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->threads;
}

struct task_runtime::pool {
  explicit pool(std::size_t threads) : workers(threads), threads(threads) {}
  asio::thread_pool workers;
  std::size_t threads;
};

task_runtime::task_runtime(std::size_t threads)
    : pool_(std::make_unique<pool>(std::max<std::size_t>(threads, 1))) {}

task_runtime::~task_runtime() { join(); }

void task_runtime::join() { pool_->workers.join(); }

void task_runtime::spawn(unique_task task) {
  asio::post(pool_->workers, [task = std::move(task)]() mutable { run_guarded(task); });
}

std::size_t task_runtime::thread_count() const { return pool_->threads; }

task_runtime& runtime_get() {
  // Created on first use; at least four workers so that a few blocking commands (network,
  // visibility queries) never starve the others.
  static task_runtime shared(std::max(4u, std::thread::hardware_concurrency()));
  return shared;
}

namespace {

std::atomic<bool> leaving{false};

blocking_pool& blocking_shared() {
  static blocking_pool shared;
  return shared;
}

}  // namespace

void runtime_spawn(unique_task task) {
  if (leaving) return;
  runtime_get().spawn(std::move(task));
}

void runtime_spawn_blocking(unique_task task) {
  if (leaving) return;
  blocking_shared().spawn(std::move(task));
}

void runtime_shutdown() {
  leaving = true;
  runtime_get().join();
  blocking_shared().join();
}

bool runtime_stopping() { return leaving; }

}  // namespace fw
