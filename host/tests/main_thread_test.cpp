// Work handed to the main thread from worker threads: the answers of
// commands that finish late, channel messages, updater events. It must run
// on the main thread while the shell's loop runs, and never on the worker
// once the loop has returned (nobody owns the main context then, and GLib's
// invoke would run it right there, calling WebKit from that thread).
#include "shell/main_thread.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavimek::shell {
namespace {

// Where each task ran.
class Runs {
 public:
  std::function<void()> task(std::string name) {
    return [this, name = std::move(name)] {
      std::lock_guard lock(mutex_);
      runs_.push_back({name, std::this_thread::get_id()});
    };
  }
  struct Run {
    std::string name;
    std::thread::id thread;
  };
  std::vector<Run> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(runs_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Run> runs_;
};

// What the loop would do next: everything queued on the main context now.
void dispatch_pending() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { main_loop_started(); }
  void TearDown() override {
    main_loop_started();
    dispatch_pending();
  }
  Runs runs_;
};

TEST_F(MainThreadTest, WorkFromAnotherThreadRunsOnTheMainThreadInOrder) {
  std::thread([&] {
    post_to_main_thread(runs_.task("first"));
    post_to_main_thread(runs_.task("second"));
  }).join();
  EXPECT_TRUE(runs_.take().empty()) << "ran before the loop dispatched it";
  dispatch_pending();
  const auto runs = runs_.take();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].name, "first");
  EXPECT_EQ(runs[1].name, "second");
  for (const auto& run : runs) EXPECT_EQ(run.thread, std::this_thread::get_id()) << run.name;
}

// Posted on the main thread itself, work still waits its turn: a handler
// that answers at once does not re-enter WebKit from inside its signal.
TEST_F(MainThreadTest, WorkPostedOnTheMainThreadWaitsForTheLoop) {
  post_to_main_thread(runs_.task("own"));
  EXPECT_TRUE(runs_.take().empty());
  dispatch_pending();
  EXPECT_EQ(runs_.take().size(), 1u);
}

TEST_F(MainThreadTest, AfterTheLoopHasEndedWorkFromAnotherThreadNeverRuns) {
  post_to_main_thread(runs_.task("queued before the end"));
  main_loop_ended();
  // A keychain command that finishes while the quit waits for it: its
  // answer arrives from its own thread, with no loop running anywhere.
  std::thread([&] { post_to_main_thread(runs_.task("late answer")); }).join();
  EXPECT_TRUE(runs_.take().empty()) << "ran on the worker thread";
  // Should the main context be iterated after all, the window is gone:
  // nothing runs there either.
  dispatch_pending();
  EXPECT_TRUE(runs_.take().empty());
}

}  // namespace
}  // namespace tavimek::shell
