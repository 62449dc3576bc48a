#include <pthread.h>
#include <stdlib.h>

#include "platform/runtime.h"

namespace tavimek::platform {

void fill_random(std::span<unsigned char> bytes) { arc4random_buf(bytes.data(), bytes.size()); }

void name_current_thread(const char* name) { pthread_setname_np(name); }

// The system allocator keeps freed blocks in its own magazines.
void keep_freed_memory(std::size_t) {}

}  // namespace tavimek::platform
