#include "updater/settings.h"

#include "updater/endpoint.h"

namespace tavimek::updater {

Result<UpdaterSettings> validate_settings(UpdaterSettings settings) {
  for (const std::string& endpoint : settings.endpoints) {
    if (!is_secure_endpoint(endpoint)) return Error{"updater_endpoint_insecure", kInsecureEndpoint};
  }
  return settings;
}

}  // namespace tavimek::updater
