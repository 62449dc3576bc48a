/*
 * Passes the updater's settings through unchanged, or rejects them all at the first endpoint that
 * is not secure.
 */
#include "updater/settings.h"

#include "contract/bridge_contract.h"
#include "updater/endpoint.h"

namespace tavimek::updater {

Result<UpdaterSettings> validate_settings(UpdaterSettings settings) {
  // Only endpoints are checked here; a malformed version or public key surfaces later, when a
  // check or download parses it.
  for (const std::string& endpoint : settings.endpoints) {
    if (!is_secure_endpoint(endpoint))
      return Error{std::string(contract::updater_errors::kUpdaterEndpointInsecure),
                   kInsecureEndpoint};
  }
  return settings;
}

}  // namespace tavimek::updater
