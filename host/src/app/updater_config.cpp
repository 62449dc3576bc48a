#include "app/updater_config.h"

#include <string>

#include "app/app_config.h"
#include "app/app_errors.h"
#include "platform/process.h"
#include "updater/bundle_install.h"

namespace tavimek {

namespace {

// The folder a program's installation replaces: its bundle, or the folder
// it lies in when it is in none.
std::filesystem::path installation_of(const std::filesystem::path& executable) {
  auto bundle = updater::find_bundle(executable);
  return bundle.ok() ? bundle.value() : executable.parent_path();
}

std::filesystem::path resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return (ec ? path : canonical).lexically_normal();
}

// True when `inner` is `outer` or lies inside it.
bool within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  const auto rest = inner.lexically_relative(outer);
  return !rest.empty() && *rest.begin() != "..";
}

}  // namespace

Result<void> check_install_bundle(const LaunchOptions& options,
                                  const std::filesystem::path& running) {
  if (!options.automation || options.install_bundle.empty()) return {};
  const std::filesystem::path target = resolved(options.install_bundle);
  const std::filesystem::path own = resolved(installation_of(resolved(running)));
  if (within(target, own) || within(own, target)) {
    return Error{std::string(app_errors::kInstallBundleInUse),
                 options.install_bundle.string() + " holds or is inside the running program's " +
                     own.string()};
  }
  return {};
}

updater::UpdaterSettings updater_settings(const LaunchOptions& options,
                                          const std::filesystem::path& running) {
  updater::UpdaterSettings settings;
  const std::string endpoint =
      options.automation ? options.updater_endpoint : std::string(TAVIMEK_UPDATER_ENDPOINT);
  if (!endpoint.empty()) settings.endpoints.push_back(endpoint);
  settings.public_key = TAVIMEK_UPDATER_PUBKEY;
  settings.current_version = std::string(kIdentity.version);
  settings.user_agent = std::string(kIdentity.executable) + "/" + std::string(kIdentity.version);
  settings.executable = running;
  if (options.automation) {
    settings.ca_file = options.ca_file;
    // An automation run updates a scratch copy or nothing: the executable
    // the updater works from is the install bundle's (whether or not that
    // file exists), or none at all.
    settings.executable =
        options.install_bundle.empty()
            ? std::filesystem::path()
            : options.install_bundle / "Contents" / "MacOS" / std::string(kIdentity.executable);
  }
  return settings;
}

}  // namespace tavimek
