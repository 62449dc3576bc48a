#define G_LOG_DOMAIN "tavimek-shell"
#include "shell/download_refusal.h"

#include "shell/navigation_policy.h"

namespace tavimek::shell {
namespace {

// Should a download ever get this far, it still gets no file: handled here,
// with no destination set, and cancelled.
gboolean on_decide_destination(WebKitDownload* download, gchar*, gpointer) {
  webkit_download_cancel(download);
  return TRUE;
}

void on_download_started(WebKitNetworkSession*, WebKitDownload* download, gpointer) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  g_message("refused download: %s", loggable_address(uri != nullptr ? uri : "").c_str());
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  webkit_download_cancel(download);
}

}  // namespace

void refuse_downloads(WebKitNetworkSession* session) {
  if (session == nullptr) return;
  g_signal_connect(session, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace tavimek::shell
