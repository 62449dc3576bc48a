// Requests to end the event loop, with an exit code or a relaunch.
//
// Services call request_exit / request_relaunch from the main thread; the
// shell ends its loop, tears the window down and then reports what was asked
// for, so that a relaunch never overlaps the old window's data store.
#pragma once

namespace tavimek::shell {

class Lifecycle {
 public:
  void request_exit(int code);
  void request_relaunch();

  [[nodiscard]] int exit_code() const { return exit_code_; }
  [[nodiscard]] bool relaunch_requested() const { return relaunch_; }

 private:
  int exit_code_ = 0;
  bool relaunch_ = false;
};

}  // namespace tavimek::shell
