#include "shell/lifecycle.h"

#include <gio/gio.h>

namespace tavimek::shell {
namespace {

void quit_application() {
  if (GApplication* app = g_application_get_default()) g_application_quit(app);
}

}  // namespace

void Lifecycle::request_exit(int code) {
  exit_code_ = code;
  quit_application();
}

bool Lifecycle::finish_work(std::chrono::steady_clock::time_point deadline) const {
  bool finished = true;
  for (const WorkWait& wait : waits_) finished = wait(deadline) && finished;
  return finished;
}

void Lifecycle::request_relaunch() {
  relaunch_ = true;
  exit_code_ = 0;
  quit_application();
}

}  // namespace tavimek::shell
