/*
 * Gives the runtime helpers their Linux form, using getrandom, pthreads and glibc's malloc
 * settings.
 */
#include <malloc.h>
#include <pthread.h>
#include <sys/random.h>

#include "platform/runtime.h"

namespace tavimek::platform {

void fill_random(std::span<unsigned char> bytes) {
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    // A short read resumes after the bytes already filled; an interrupted one adds nothing and is
    // tried again.
    if (n > 0) filled += static_cast<size_t>(n);
  }
}

void name_current_thread(const char* name) { pthread_setname_np(pthread_self(), name); }

void keep_freed_memory(std::size_t bytes) {
#if defined(__GLIBC__)
  const int keep = static_cast<int>(bytes);
  mallopt(M_MMAP_THRESHOLD, keep);
  mallopt(M_TRIM_THRESHOLD, keep);
#else
  (void)bytes;
#endif
}

}  // namespace tavimek::platform
