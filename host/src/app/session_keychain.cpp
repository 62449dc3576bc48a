/*
 * Builds the secret backend of the platform compiled for, so only that backend's header is needed;
 * each call makes a new one, which the caller owns.
 */
#include "app/session_keychain.h"

#include <string>

#if defined(__APPLE__)
#include "keychain/security_tool_backend.h"
#else
#include "keychain/libsecret_backend.h"
#endif

namespace tavimek {

std::unique_ptr<keychain::KeychainBackend> session_keychain(std::string_view service_name) {
  const std::string service(service_name);
#if defined(__APPLE__)
  return std::make_unique<keychain::SecurityToolBackend>(service);
#else
  return std::make_unique<keychain::LibsecretBackend>(service);
#endif
}

}  // namespace tavimek
