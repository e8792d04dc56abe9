#include "framework/task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "framework/runtime.h"

namespace {

using namespace std::chrono_literals;

TEST(TaskRuntime, RunsTasksConcurrently) {
  // Four tasks that each wait for all four to have started finish only if they run at once.
  std::atomic<int> started{0};
  std::promise<void> all;
  auto finished = all.get_future().share();
  // Declared last so that it joins its workers before what they use goes away.
  fw::task_runtime runtime(4);
  for (int i = 0; i < 4; ++i) {
    runtime.spawn([&started, &all, finished] {
      if (++started == 4) all.set_value();
      finished.wait_for(5s);
    });
  }
  EXPECT_EQ(finished.wait_for(5s), std::future_status::ready);
}

TEST(TaskRuntime, AThrowingTaskLeavesThePoolWorking) {
  std::promise<void> ran;
  fw::task_runtime runtime(1);
  runtime.spawn([] { throw std::runtime_error("boom"); });
  runtime.spawn([&] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(5s), std::future_status::ready);
}

TEST(TaskRuntime, SharedRuntimeIsCreatedOnceWithSeveralWorkers) {
  EXPECT_EQ(&fw::runtime_get(), &fw::runtime_get());
  EXPECT_GE(fw::runtime_get().thread_count(), 4u);
}

TEST(BlockingPool, AnyNumberOfWaitingTasksRunAtOnceAndIdleThreadsEnd) {
  // Twenty tasks that each wait for all twenty to have started finish only if each has a thread.
  constexpr int waiting = 20;
  std::atomic<int> started{0};
  std::promise<void> all;
  auto finished = all.get_future().share();
  fw::blocking_pool pool(50ms);
  for (int i = 0; i < waiting; ++i) {
    pool.spawn([&started, &all, finished] {
      if (++started == waiting) all.set_value();
      finished.wait_for(5s);
    });
  }
  ASSERT_EQ(finished.wait_for(5s), std::future_status::ready);
  while (pool.thread_count() > 0) std::this_thread::sleep_for(10ms);
  // A thread that ended is replaced when work comes again.
  std::promise<void> again;
  pool.spawn([&] { again.set_value(); });
  EXPECT_EQ(again.get_future().wait_for(5s), std::future_status::ready);
}

TEST(BlockingPool, TasksThatBlockLeaveTheSharedRuntimeFree) {
  // More blocked network waits than the runtime has workers: a command still runs.
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<int> blocked_done{0};
  const auto blocked = fw::runtime_get().thread_count() + 4;
  for (std::size_t i = 0; i < blocked; ++i) {
    fw::runtime_spawn_blocking([released, &blocked_done] {
      released.wait_for(10s);
      ++blocked_done;
    });
  }
  std::promise<void> command;
  fw::runtime_spawn([&] { command.set_value(); });
  EXPECT_EQ(command.get_future().wait_for(5s), std::future_status::ready);
  release.set_value();
  while (blocked_done < static_cast<int>(blocked)) std::this_thread::sleep_for(1ms);
}

// Leaving: what runs is waited for, a wait on the network sees the stop, and what is spawned
// afterwards never runs but is released, so a call it held still settles.
TEST(RuntimeShutdown, WaitsForRunningTasksAndDropsLaterOnes) {
  std::promise<void> both_started;
  std::atomic<int> started{0};
  std::atomic<int> ended{0};
  auto polling = [&] {
    if (++started == 2) both_started.set_value();
    while (!fw::runtime_stopping()) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
    ++ended;
  };
  fw::runtime_spawn(polling);
  fw::runtime_spawn_blocking(polling);
  ASSERT_EQ(both_started.get_future().wait_for(5s), std::future_status::ready);
  fw::runtime_shutdown();
  EXPECT_EQ(ended, 2);

  auto owned = std::make_shared<int>(0);
  std::weak_ptr<int> watch = owned;
  std::atomic<bool> ran{false};
  fw::runtime_spawn([&ran, owned] { ran = true; });
  fw::runtime_spawn_blocking([&ran, owned = std::move(owned)] { ran = true; });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
