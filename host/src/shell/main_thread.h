// Work that must run on the main thread (everything that touches GTK or
// WebKit), handed over from any thread: answers of commands that finish on
// worker threads, channel messages, updater events.
//
// post_to_main_thread() always queues: the work becomes an idle source of
// the main context and runs when the main loop next dispatches, in the
// order it was posted, never inline (not even when called on the main
// thread). GLib's own "invoke" would run it at once on the calling thread
// whenever no loop owns the main context, which is exactly the case once
// the window shell's loop has returned while worker threads still finish
// (the quit waits for own commands, the updater's last events): WebKit
// would then be called from those threads.
//
// main_loop_ended() marks the end of the shell: from then on work is
// dropped instead of run, whenever it was queued, because the window and
// its web view are gone. A dropped task is destroyed on the main thread
// too, should the main context be iterated again, or never (the process
// is ending); a worker thread never destroys one. main_loop_started()
// opens the queue again (a new run of the shell in the same process).
// Thread-safe.
#pragma once

#include <functional>

namespace tavimek::shell {

void post_to_main_thread(std::function<void()> work);

void main_loop_started();
void main_loop_ended();

}  // namespace tavimek::shell
