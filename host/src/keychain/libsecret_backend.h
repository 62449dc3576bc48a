// The keychain of Linux desktops: the Secret Service (GNOME Keyring, KWallet
// and others) through libsecret.
//
// Items carry the schema "com.tavimek.desktop.SessionSecret" with two
// string attributes, "service" and "account". The schema is matched too
// (libsecret's xdg:schema attribute), so another program's item that
// happens to carry the same service and account is never read, replaced or
// removed. Items are stored in the default collection, with content type
// text/plain, replacing an existing item of the same attributes.
//
// Never hangs on the user: the Secret Service asks for a password (a
// "prompt") to unlock a locked collection or to create the first one, and
// with a display such a prompt waits for someone to answer it while the
// host's main thread waits for the keychain. This backend never shows a
// prompt: its service proxy refuses every prompt at once, so a locked
// keychain reads as kFailed (a refused read, write or removal). Each call
// runs libsecret's asynchronous operations on a private main context of
// the calling thread and gives up after kKeychainDeadline, reporting
// kUnreachable; nothing of the GTK main loop runs meanwhile.
//
// kUnreachable also when there is no session bus or no Secret Service on
// it. A removal that leaves a locked item behind is kFailed, never
// kNotFound. No state between calls: each opens its own connection to the
// service. Blocks the calling thread; safe from any thread.
#pragma once

#include <chrono>
#include <string>

#include "keychain/keychain_backend.h"

namespace tavimek::keychain {

// Time a healthy Secret Service needs even when D-Bus has to start it
// first is well under a second; this only bounds a service that stopped
// answering.
inline constexpr std::chrono::milliseconds kKeychainDeadline{10'000};

class LibsecretBackend final : public KeychainBackend {
 public:
  explicit LibsecretBackend(std::string service) : service_(std::move(service)) {}

  [[nodiscard]] KeychainAnswer find(std::string_view account) override;
  [[nodiscard]] KeychainAnswer store(std::string_view account, std::string_view password) override;
  [[nodiscard]] KeychainAnswer remove(std::string_view account) override;

 private:
  std::string service_;
};

}  // namespace tavimek::keychain
