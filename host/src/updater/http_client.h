// The updater's HTTPS client (the only file that sees libcurl).
//
// http_get sends one GET and follows redirects, over HTTPS only (redirects
// included), verifying the server's certificate and host name against the
// system's store, or against `ca_file` alone when a test sets it. It sends
// the caller's headers, an Accept header of `default_accept` unless the
// caller gave one (names compare without letter case), and the user agent.
// `timeout` bounds the whole exchange, body included; without it there is
// no limit. `stall_limit` bounds instead how long the exchange may go
// without receiving a byte (connecting and waiting for the first byte
// included), however long it takes as a whole: a large download over a
// slow but live link is never cut, a dead one is. It is measured with the
// client's own clock in milliseconds and checked at least once a second
// while nothing arrives (libcurl's own low-speed limit counts whole
// seconds only).
//
// The body goes to `sink.on_start` once the final response's head is known
// (before its first byte; also for an empty body), then to `sink.on_chunk`
// piece by piece as it arrives. Either returning false ends the transfer,
// which then fails with "transfer_stopped". `cancel`, when set, is polled
// and stops the transfer the same way.
//
// Errors, by code (which the page receives and goes by); the detail is
// an English sentence for logs:
//   download_failed          a transport, TLS or time-out failure of any
//                            request (the manifest's too): libcurl's message
//   download_stalled         "no data received for N ms": `stall_limit`
//                            passed without a byte arriving
//   transfer_stopped         "transfer stopped"
//   http_header_invalid      "invalid HTTP header: <name>", for a header name
//                            that is not an HTTP token or a value holding a
//                            line break or NUL
//   http_client_unavailable  libcurl could not start, or memory ran out
// Thread-safe: every call has its own handle.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace tavimek::updater {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string url;
  Headers headers;
  std::string default_accept;
  std::string user_agent;
  std::optional<std::chrono::milliseconds> timeout;
  std::optional<std::chrono::milliseconds> stall_limit;
  std::optional<std::string> proxy;
  std::filesystem::path ca_file;
};

struct ResponseHead {
  long status = 0;
  std::string reason;  // the status line's reason phrase, or the standard one
  // The Content-Length header when it is a decimal number.
  std::optional<std::uint64_t> content_length;
};

struct BodySink {
  std::function<bool(const ResponseHead&)> on_start;
  std::function<bool(std::string_view chunk)> on_chunk;
};

[[nodiscard]] Result<ResponseHead> http_get(const HttpRequest& request, const BodySink& sink,
                                            const std::atomic<bool>* cancel = nullptr);

// The standard reason phrase of an HTTP status ("Not Found"), or "".
[[nodiscard]] std::string_view standard_reason(long status);

}  // namespace tavimek::updater
