#include "shell/main_thread.h"

#include <glib.h>

#include <atomic>
#include <utility>

namespace tavimek::shell {
namespace {

std::atomic<bool> g_loop_ended{false};

struct Task {
  std::function<void()> work;
};

gboolean run_task(gpointer data) {
  // Judged when the work runs, not when it was posted: work queued before
  // the loop ended but dispatched after (a later iteration of the main
  // context) finds the window gone too.
  if (!g_loop_ended.load(std::memory_order_acquire)) static_cast<Task*>(data)->work();
  return G_SOURCE_REMOVE;
}

void destroy_task(gpointer data) { delete static_cast<Task*>(data); }

}  // namespace

void post_to_main_thread(std::function<void()> work) {
  // Queued even after the end: the task is then destroyed where it would
  // have run, on the main thread, if the main context is ever iterated
  // again, or not at all (the process is ending). What it holds (a reply,
  // references into the web view) may be released on the main thread only,
  // and this may be another thread.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_task, new Task{std::move(work)}, destroy_task);
  g_source_set_static_name(source, "tavimek: main-thread work");
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

void main_loop_started() { g_loop_ended.store(false, std::memory_order_release); }

void main_loop_ended() { g_loop_ended.store(true, std::memory_order_release); }

}  // namespace tavimek::shell
