// Requests to end the event loop, with an exit code or a relaunch.
//
// Services call request_exit / request_relaunch from the main thread; the
// shell ends its loop, tears the window down and then reports what was asked
// for, so that a relaunch never overlaps the old window's data store.
//
// Work that must not be cut off by the process ending (an update being
// installed) registers a wait with add_work_to_finish: given a deadline,
// it stops what may stop, waits for the rest until then and answers
// whether nothing is left. Once the loop has ended, the shell runs every
// wait with one deadline (finish_work) before the process exits or
// restarts; a restart replaces the process at once, so nothing of it
// survives that the waits did not finish or clean up.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace tavimek::shell {

class Lifecycle {
 public:
  using WorkWait = std::function<bool(std::chrono::steady_clock::time_point deadline)>;

  void request_exit(int code);
  void request_relaunch();

  void add_work_to_finish(WorkWait wait) { waits_.push_back(std::move(wait)); }
  // True when every wait finished by `deadline`.
  bool finish_work(std::chrono::steady_clock::time_point deadline) const;

  [[nodiscard]] int exit_code() const { return exit_code_; }
  [[nodiscard]] bool relaunch_requested() const { return relaunch_; }

 private:
  int exit_code_ = 0;
  bool relaunch_ = false;
  std::vector<WorkWait> waits_;
};

}  // namespace tavimek::shell
