// What the host asks of the OS beyond files and processes, one call per
// need, so that no code outside platform/ uses a call only one OS has.
//
// fill_random fills `bytes` from the kernel's cryptographic source; it
// waits until that source is ready and never fails.
// name_current_thread names the calling thread as debuggers and process
// viewers show it (Linux keeps the first 15 bytes).
// keep_freed_memory asks the allocator to keep up to `bytes` of freed
// memory for reuse instead of handing each large block back to the OS at
// once (the asset server frees and reallocates a page-sized body on every
// request); where the allocator has no such setting it does nothing.
#pragma once

#include <cstddef>
#include <span>

namespace tavimek::platform {

void fill_random(std::span<unsigned char> bytes);
void name_current_thread(const char* name);
void keep_freed_memory(std::size_t bytes);

}  // namespace tavimek::platform
