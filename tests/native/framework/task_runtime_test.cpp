#include "framework/task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "framework/framework.h"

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

TEST(TaskRuntime, TimersWaitTheirDelay) {
  std::promise<std::chrono::steady_clock::time_point> fired;
  fw::task_runtime runtime(2);
  const auto start = std::chrono::steady_clock::now();
  runtime.spawn_after(50ms, [&] { fired.set_value(std::chrono::steady_clock::now()); });
  EXPECT_GE(fired.get_future().get() - start, 50ms);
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

}  // namespace
