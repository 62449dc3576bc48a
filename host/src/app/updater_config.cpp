#include "app/updater_config.h"

#include <string>

#include "app/app_config.h"
#include "platform/process.h"

namespace tavimek {

updater::UpdaterSettings updater_settings(const LaunchOptions& options) {
  updater::UpdaterSettings settings;
  const std::string endpoint =
      options.automation ? options.updater_endpoint : std::string(TAVIMEK_UPDATER_ENDPOINT);
  if (!endpoint.empty()) settings.endpoints.push_back(endpoint);
  settings.public_key = TAVIMEK_UPDATER_PUBKEY;
  settings.current_version = std::string(kIdentity.version);
  settings.user_agent = std::string(kIdentity.executable) + "/" + std::string(kIdentity.version);
  settings.executable = platform::current_executable();
  if (options.automation) settings.ca_file = options.ca_file;
  return settings;
}

}  // namespace tavimek
