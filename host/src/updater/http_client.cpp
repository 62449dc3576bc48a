/*
 * Performs one blocking GET through libcurl and hands the response to the caller's sink while it
 * arrives. http_get checks and builds the request headers, configures a fresh handle and starts
 * the transfer; libcurl then calls on_header, on_body and on_progress, which share one Transfer on
 * http_get's stack. Header lines fill in the response head, the first body bytes announce it to
 * the sink, and flags left in the Transfer let http_get tell a stop by the sink or a stall from a
 * transport failure.
 */
#include "updater/http_client.h"

#include <curl/curl.h>

#include <charconv>
#include <chrono>
#include <memory>
#include <mutex>

#include "contract/bridge_contract.h"

namespace tavimek::updater {
namespace {

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Changes ASCII letters alone and ignores the locale, which suits header names.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // libcurl passes a header line with its line ending, so CR and LF are stripped at this end too.
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// RFC 9110 token characters.
bool is_token(std::string_view s) {
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  if (s.empty()) return false;
  for (char c : s) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum && kSymbols.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Accepts digits alone: a sign, a space, trailing text ("12, 12") or a number beyond 64 bits gives
// nullopt, and the length then counts as unknown.
std::optional<std::uint64_t> decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

using Clock = std::chrono::steady_clock;

// The state of one exchange, passed to the callbacks as their user pointer. Its pointers are
// borrowed from http_get and its caller, and stay valid because the transfer ends before http_get
// returns.
struct Transfer {
  const BodySink* sink;
  const std::atomic<bool>* cancel;
  CURL* curl;
  std::optional<std::chrono::milliseconds> stall_limit;
  ResponseHead head;
  // Kept as text until start(), so a repeated header overwrites the earlier one and the last value
  // is the one parsed.
  std::string raw_content_length;
  bool has_content_length = false;
  bool started = false;
  // Set when the sink returned false. libcurl reports that abort as an error of its own, so this
  // flag is what identifies it.
  bool stopped = false;
  bool stalled = false;
  // When the last byte (of a header or of the body) arrived; the request's
  // start until then.
  Clock::time_point last_arrival = Clock::now();

  // Completes the head and announces it to the sink. Runs once per exchange: from on_body at the
  // first body bytes, or from http_get after a transfer that had none. Returns false when the sink
  // wants no more.
  bool start() {
    started = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &head.status);
    if (head.reason.empty()) head.reason = std::string(standard_reason(head.status));
    if (has_content_length) head.content_length = decimal(raw_content_length);
    if (sink->on_start && !sink->on_start(head)) stopped = true;
    return !stopped;
  }
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  transfer->last_arrival = Clock::now();
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or an interim 1xx): forget the last.
    transfer->head = {};
    transfer->has_content_length = false;
    transfer->raw_content_length.clear();
    // The reason phrase follows the second space: in "HTTP/1.1 404 Not Found" the spaces are at 8
    // and 12, which leaves "Not Found". HTTP/2 has no phrase, so the reason stays empty and
    // start() takes the standard one.
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second != std::string_view::npos)
      transfer->head.reason = std::string(trim(line.substr(second + 1)));
    return line.size();
  }
  // Lines without a colon, such as the blank one that ends the head, fall through and are just
  // acknowledged. Returning anything but the line's size would end the transfer.
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos &&
      equal_ignoring_case(line.substr(0, colon), "content-length")) {
    transfer->has_content_length = true;
    transfer->raw_content_length = std::string(trim(line.substr(colon + 1)));
  }
  return line.size();
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  transfer->last_arrival = Clock::now();
  const size_t length = size * count;
  if (!transfer->started && !transfer->start())
    return 0;  // anything but `length` ends the transfer
  // The chunk points into libcurl's buffer and is valid during this call only; a sink that needs
  // the bytes later must copy them. Without an on_chunk the body is discarded.
  if (transfer->sink->on_chunk && !transfer->sink->on_chunk(std::string_view(data, length))) {
    transfer->stopped = true;
    return 0;  // anything but `length` ends the transfer
  }
  return length;
}

// libcurl calls this often while bytes flow and about once a second while
// none do; anything but 0 ends the transfer.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (transfer->cancel != nullptr && transfer->cancel->load()) return 1;
  // With a limit of 5000 ms and the last byte at 2000 ms, the first call after 7000 ms ends the
  // transfer.
  if (transfer->stall_limit && Clock::now() - transfer->last_arrival > *transfer->stall_limit) {
    transfer->stalled = true;
    return 1;
  }
  return 0;
}

Error stalled_error(std::chrono::milliseconds limit) {
  return Error{std::string(contract::updater_errors::kDownloadStalled),
               "no data received for " + std::to_string(limit.count()) + " ms"};
}

void initialise_curl_once() {
  static std::once_flag once;
  // Several worker threads may make their first request at once; call_once makes the others wait
  // until the initialisation has finished.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Result<ResponseHead> http_get(const HttpRequest& request, const BodySink& sink,
                              const std::atomic<bool>* cancel) {
  // Declared before the handle so that it is destroyed after it: libcurl does not copy the list
  // and reads it during the transfer.
  std::unique_ptr<curl_slist, SlistCleanup> header_list;
  bool has_accept = false;
  for (const auto& [name, value] : request.headers) {
    // A line break in a value would begin another header line, and a NUL would cut the line short
    // at c_str(). An empty name is refused as well, since it is not a token.
    if (!is_token(name) || value.find_first_of("\r\n", 0) != std::string::npos ||
        value.find('\0') != std::string::npos) {
      return Error{std::string(contract::updater_errors::kHttpHeaderInvalid),
                   "invalid HTTP header: " + (is_token(name) ? name : std::string("(unreadable)"))};
    }
    has_accept = has_accept || equal_ignoring_case(name, "accept");
    // "Name;" is libcurl's spelling of a header with an empty value ("Name:"
    // would remove the header instead).
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // Copies the line and returns the head of the list, or null on failure with the old list
    // intact, which header_list then still frees.
    curl_slist* grown = curl_slist_append(header_list.get(), line.c_str());
    if (grown == nullptr)
      return Error{std::string(contract::updater_errors::kHttpClientUnavailable), "out of memory"};
    // Once the list has an entry, `grown` is the pointer already held, and reset alone would free
    // the list it is about to keep. Hence release comes first.
    header_list.release();
    header_list.reset(grown);
  }
  if (!has_accept && !request.default_accept.empty()) {
    const std::string line = "Accept: " + request.default_accept;
    curl_slist* grown = curl_slist_append(header_list.get(), line.c_str());
    if (grown == nullptr)
      return Error{std::string(contract::updater_errors::kHttpClientUnavailable), "out of memory"};
    header_list.release();
    header_list.reset(grown);
  }

  initialise_curl_once();
  std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
  if (!curl)
    return Error{std::string(contract::updater_errors::kHttpClientUnavailable),
                 "the HTTP client could not be initialised"};
  CURL* c = curl.get();
  Transfer transfer{.sink = &sink, .cancel = cancel, .curl = c, .stall_limit = request.stall_limit};
  char error_text[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  // HTTPS only, for the first request and for every redirect.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  // An eleventh redirect fails the transfer, reported as download_failed.
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
  // Left unset, libcurl looks for a proxy in the environment variables; an empty string turns
  // proxies off, those variables included.
  if (request.proxy) curl_easy_setopt(c, CURLOPT_PROXY, request.proxy->c_str());
  if (header_list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, header_list.get());
  if (!request.user_agent.empty())
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.user_agent.c_str());
  if (request.timeout) {
    // libcurl takes 0 as no limit, so a time-out of 0 or less is raised to 1 ms.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<long long>(1, request.timeout->count())));
  }
  if (request.stall_limit) {
    // Connecting sends nothing to the callbacks; libcurl's own limit on it
    // is exact to the millisecond.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max<long long>(1, request.stall_limit->count())));
  }
  // Worker threads must not get SIGALRM from the resolver's time-out.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // libcurl leaves the progress callback uncalled unless this is 0, and the stall limit depends on
  // that callback.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

  // Blocks until the exchange ends. The callbacks run on this same thread, so Transfer needs no
  // lock.
  const CURLcode code = curl_easy_perform(c);
  // Tested before `code`, which is also an error after the sink stopped the transfer and would
  // give the wrong reason.
  if (transfer.stopped)
    return Error{std::string(contract::updater_errors::kTransferStopped), "transfer stopped"};
  // The connection limit set above ends the transfer with CURLE_OPERATION_TIMEDOUT and leaves
  // `stalled` false, so both are tested.
  if (request.stall_limit && (transfer.stalled || code == CURLE_OPERATION_TIMEDOUT)) {
    return stalled_error(*request.stall_limit);
  }
  // An HTTP status such as 404 is not a failure here: its body goes to the sink like any other,
  // and the caller must look at the returned status.
  if (code != CURLE_OK) {
    return Error{std::string(contract::updater_errors::kDownloadFailed),
                 error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code)};
  }
  // No body bytes arrived, so on_body never announced the head; the sink still gets its on_start,
  // and may still refuse.
  if (!transfer.started && !transfer.start())
    return Error{std::string(contract::updater_errors::kTransferStopped), "transfer stopped"};
  return transfer.head;
}

// The views refer to string literals and stay valid for the whole run.
std::string_view standard_reason(long status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "Non-Authoritative Information";
    case 204:
      return "No Content";
    case 205:
      return "Reset Content";
    case 206:
      return "Partial Content";
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 413:
      return "Content Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 416:
      return "Range Not Satisfiable";
    case 417:
      return "Expectation Failed";
    case 421:
      return "Misdirected Request";
    case 422:
      return "Unprocessable Content";
    case 425:
      return "Too Early";
    case 426:
      return "Upgrade Required";
    case 428:
      return "Precondition Required";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 451:
      return "Unavailable For Legal Reasons";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    case 511:
      return "Network Authentication Required";
    default:
      // For a status outside the table, start() leaves the reason empty.
      return "";
  }
}

}  // namespace tavimek::updater
