#include "updater/command_args.h"

#include <algorithm>
#include <cstdint>

#include "contract/bridge_contract.h"

namespace tavimek::updater {
namespace {

using Json = nlohmann::json;

Error invalid(std::string detail) {
  return Error{std::string(contract::errors::kInvalidArguments), std::move(detail)};
}

const Json* member(const Json& args, const char* name) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(name);
  return it == args.end() || it->is_null() ? nullptr : &*it;
}

// A JSON integer that is not negative (parsed text gives unsigned numbers,
// values built in code signed ones).
std::optional<std::uint64_t> whole_number(const Json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return std::nullopt;
}

Result<Headers> headers_from(const Json& args) {
  Headers headers;
  const Json* list = member(args, "headers");
  if (list == nullptr) return headers;
  if (!list->is_array()) return invalid("headers must be a list of [name, value] pairs");
  for (const Json& pair : *list) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return invalid("headers must be a list of [name, value] pairs");
    }
    headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  return headers;
}

Result<std::optional<std::chrono::milliseconds>> timeout_from(const Json& args) {
  const Json* value = member(args, "timeout");
  if (value == nullptr) return std::optional<std::chrono::milliseconds>{};
  if (const auto whole = whole_number(*value)) {
    // Capped at what every platform's libcurl takes (a long of 32 bits).
    const auto ms = std::min<std::uint64_t>(*whole, INT32_MAX);
    return std::optional{std::chrono::milliseconds(static_cast<std::int64_t>(ms))};
  }
  if (value->is_number_float()) {
    const double ms = value->get<double>();
    if (ms >= 0 && ms <= INT32_MAX) {
      return std::optional{std::chrono::milliseconds(static_cast<std::int64_t>(ms))};
    }
  }
  return invalid("timeout must be a number of milliseconds");
}

Result<std::optional<std::string>> string_from(const Json& args, const char* name) {
  const Json* value = member(args, name);
  if (value == nullptr) return std::optional<std::string>{};
  if (!value->is_string()) return invalid(std::string(name) + " must be a string");
  return std::optional{value->get<std::string>()};
}

}  // namespace

Result<DownloadOptions> download_options_from(const Json& args) {
  DownloadOptions options;
  TAVIMEK_ASSIGN_OR_RETURN(options.headers, headers_from(args));
  TAVIMEK_ASSIGN_OR_RETURN(options.stall_limit, timeout_from(args));
  TAVIMEK_ASSIGN_OR_RETURN(options.proxy, string_from(args, "proxy"));
  return options;
}

Result<CheckOptions> check_options_from(const Json& args) {
  // The check takes what a download takes, plus its own three members.
  TAVIMEK_ASSIGN_OR_RETURN(DownloadOptions base, download_options_from(args));
  CheckOptions options;
  options.headers = std::move(base.headers);
  options.timeout = base.stall_limit;  // the same member, a total limit here
  options.proxy = std::move(base.proxy);
  TAVIMEK_ASSIGN_OR_RETURN(options.target, string_from(args, "target"));
  if (const Json* allow = member(args, "allowDowngrades")) {
    if (!allow->is_boolean()) return invalid("allowDowngrades must be a boolean");
    options.allow_downgrades = allow->get<bool>();
  }
  return options;
}

Result<Rid> rid_from(const Json& args) {
  const Json* value = member(args, "rid");
  const auto rid = value != nullptr ? whole_number(*value) : std::nullopt;
  if (!rid) return invalid("rid must be the resource id of a checked update");
  return Rid{*rid};
}

}  // namespace tavimek::updater
