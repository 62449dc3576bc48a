// The wire format between the page and the host. Every name of it (script
// world, message handler, the relay's global, DOM events, limits) is in
// contract/bridge.json, which the page reads too; the relay itself is
// shell/scripts/relay.js.
//
// The page never sees a host object. A relay script runs in an isolated
// script world of the main window's top frame, in the app's own documents
// only (page scripts, iframes and other sites cannot reach it), and turns
// the page's request events into messages for the host. Each message
// carries the key of the document that sent it: the host makes a key for
// every own document that commits and hands it to that document's relay
// (`<relay global>.attach(key)`, evaluated in the isolated world); the
// relay holds requests back until it has one. The host answers with a JSON
// reply that the relay hands back to the page as a response event.
//
//   page -> relay   request event, detail: {"id": N, "cmd": "...", "args": {...}}
//   relay -> host   {"key": "<document key>", "cmd": "...", "args": {...}}
//   host -> relay   {"ok": true, "value": ...} |
//                   {"ok": false, "error": {"code": "...", "detail": "..."}}
//   relay -> page   response event, detail: {"id": N, "ok": ..., ...}
//
// The host also sends messages to channels the page opened (host -> relay
// by evaluating `<relay global>.emit(key, text)` in the isolated world,
// which the relay drops unless the key is its document's; relay -> page as
// a channel event with detail {"channel": N, "message": ...}), and the
// relay answers a hello event at once with a metadata event naming the
// window and web view.
//
// Pure functions; they never throw.
#pragma once

#include <string>
#include <string_view>

#include "contract/bridge_contract.h"
#include "shell/command.h"

namespace tavimek::shell {

// The names come from contract/bridge.json, which the page reads too.
inline constexpr std::string_view kBridgeWorld = contract::names::kScriptWorld;
inline constexpr std::string_view kBridgeHandler = contract::names::kMessageHandler;

// Longest relay message the host reads. Real calls are a few hundred bytes;
// anything near this is a page flooding the host.
inline constexpr size_t kMaxBridgeMessageBytes = contract::limits::kMaxMessageBytes;

// A fresh random key (64 hex characters).
[[nodiscard]] std::string make_bridge_key();

// Compares two keys in time that depends on their length only.
[[nodiscard]] bool same_bridge_key(std::string_view a, std::string_view b);

// The relay script for the isolated world (shell/scripts/relay.js), given
// the metadata of its window (label of the window and of its web view), the
// message handler and the event names.
[[nodiscard]] std::string relay_script(std::string_view window_label);

// The script that hands a document's key to its relay, run in the isolated
// world.
[[nodiscard]] std::string attach_script(std::string_view document_key);

// The script that delivers one channel message to the page of the document
// with `document_key`, run in the isolated world.
[[nodiscard]] std::string channel_message_script(std::string_view document_key, ChannelId channel,
                                                 const Json& message);

// Reads a relay message. Errors: "message_too_large" (over
// kMaxBridgeMessageBytes), "malformed_message" (not a JSON object with a
// string "cmd" and an object or absent "args"), "bridge_key_mismatch" (no
// key, or not `expected_key`; an empty `expected_key` accepts none).
[[nodiscard]] Result<CommandCall> parse_bridge_message(std::string_view text,
                                                       std::string_view expected_key,
                                                       std::string_view window_label);

// The reply text for a command result; an error travels as its code and,
// when it has one, its detail (never folded into one string: the page
// branches on the code).
[[nodiscard]] std::string encode_reply(const CommandResult& result);

}  // namespace tavimek::shell
