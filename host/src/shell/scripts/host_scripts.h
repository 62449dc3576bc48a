// The scripts the host injects into its own documents, written as plain
// JavaScript files next to this header and compiled into the executable by
// the build (host/cmake/embed_scripts.cmake).
//
// A script never has values pasted into its text: with_config() puts a
// `config` object (JSON the host builds) in front of it, inside a block of
// its own, so scripts sharing the bridge's isolated world never see each
// other's `config`, and names the source for the Web Inspector.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavimek::shell::scripts {

struct HostScript {
  std::string_view file_name;  // "relay.js"
  std::string_view source;     // the file's bytes
};

// The bridge's relay (relay.js).
[[nodiscard]] HostScript relay();
// The listener that hands link clicks to the opener (link_clicks.js).
[[nodiscard]] HostScript link_clicks();

// `{ const config = <config>; <source> }` and a sourceURL comment naming the
// script tavimek://host/<file name>. The config is written ASCII-only, so
// no U+2028/U+2029 or invalid UTF-8 reaches the script source.
[[nodiscard]] std::string with_config(const HostScript& script, const nlohmann::json& config);

}  // namespace tavimek::shell::scripts
