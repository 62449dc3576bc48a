/*
 * Answers a web context's requests for kAssetScheme from an asset table in memory.
 * register_asset_scheme hands WebKit the table's address, and answer_request gets it back with
 * each request, so the table must outlive the registration.
 */
#include "shell/asset_scheme.h"

#include <string>

#include "assets/asset_server.h"
#include "shell/shell_config.h"

namespace tavimek::shell {
namespace {

void answer_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* table = static_cast<const assets::AssetTable*>(user_data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  assets::AssetResponse answer = assets::serve_asset(*table, uri != nullptr ? uri : "");

  // The body moves into the GBytes without a copy.
  auto* body = new std::string(std::move(answer.body));
  // The stream may be read after this function has returned, so the string belongs to the GBytes:
  // the callback deletes it once the last reference is dropped, not when the local one goes.
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const assets::AssetTable& table) {
  // The cast only fits the table into a gpointer; answer_request reads it as const again. The null
  // destroy callback leaves ownership with the caller.
  webkit_web_context_register_uri_scheme(context, kAssetScheme, answer_request,
                                         const_cast<assets::AssetTable*>(&table), nullptr);
}

}  // namespace tavimek::shell
