#include "updater/command_args.h"

#include <cstdint>

namespace tavimek::updater {
namespace {

using HeaderPairs = std::optional<std::vector<std::array<std::string, 2>>>;

Headers headers_of(const HeaderPairs& pairs) {
  Headers headers;
  if (!pairs) return headers;
  for (const auto& [name, value] : *pairs) headers.emplace_back(name, value);
  return headers;
}

// The contract bounds the page's number to what every platform's libcurl
// takes (a long of 32 bits); a fraction of a millisecond is dropped.
std::optional<std::chrono::milliseconds> milliseconds_of(const std::optional<double>& ms) {
  if (!ms) return std::nullopt;
  return std::chrono::milliseconds(static_cast<std::int64_t>(*ms));
}

// The download commands take the same options.
DownloadOptions download_options_of(const auto& args) {
  return DownloadOptions{
      .headers = headers_of(args.headers),
      .stall_limit = milliseconds_of(args.timeout),
      .proxy = args.proxy,
  };
}

}  // namespace

CheckOptions check_options(const contract::UpdaterCheckArgs& args) {
  return CheckOptions{
      .headers = headers_of(args.headers),
      .timeout = milliseconds_of(args.timeout),
      .proxy = args.proxy,
      .target = args.target,
      .allow_downgrades = args.allow_downgrades.value_or(false),
  };
}

DownloadOptions download_options(const contract::UpdaterDownloadArgs& args) {
  return download_options_of(args);
}

DownloadOptions download_options(const contract::UpdaterDownloadAndInstallArgs& args) {
  return download_options_of(args);
}

}  // namespace tavimek::updater
