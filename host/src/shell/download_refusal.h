// The window saves nothing to disk for the page: a download (an
// `<a download>` link, a `data:` or `blob:` address the engine turns into
// a file, an answer the engine cannot show) is cancelled as soon as it
// starts, before it has a destination, and noted on standard error as
// "refused download: <address>" (the address as loggable_address() writes
// it). WebKit starts such downloads without asking the navigation policy,
// and left alone it saves them under the user's download folder.
// Main thread only.
#pragma once

#include <webkit/webkit.h>

namespace tavimek::shell {

void refuse_downloads(WebKitNetworkSession* session);

}  // namespace tavimek::shell
