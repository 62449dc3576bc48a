// What the updater is configured with, and the check made when it reads it.
//
// The endpoints and the public key are fixed when the application is built;
// the running version, the user agent and the executable's path come from
// the application. `ca_file` exists for tests only: it makes the HTTP client
// trust the certificates in that PEM file instead of the system's store (so
// a test can serve over HTTPS from loopback with a CA of its own). Nothing
// turns certificate or host-name verification off, and plain HTTP is never
// used.
//
// validate_settings fails with the code "updater_endpoint_insecure" (detail
// kInsecureEndpoint) when an endpoint is not an HTTPS address. An empty
// endpoint list is accepted here; a check then fails with
// "updater_no_endpoints" (detail kNoEndpoints). The page receives the
// codes; the details are English sentences for logs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "updater/platform_identity.h"

namespace tavimek::updater {

inline constexpr const char* kInsecureEndpoint =
    "The configured updater endpoint must use a secure protocol like `https`.";
inline constexpr const char* kNoEndpoints = "Updater does not have any endpoints set.";

// The largest update archive a download accepts. The application's bundle
// is a few MB (WebKit and GTK come from the system, not the bundle), so
// 256 MiB leaves room for the bundle to grow fiftyfold; past it, a server
// (or whatever a redirect leads to) that sends without end would only be
// filling the disk beside the bundle before the signature, checked at the
// end, could refuse the archive.
inline constexpr std::uint64_t kDefaultMaxArchiveBytes = std::uint64_t{256} << 20;

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  // Base64 of the text of a minisign public-key file.
  std::string public_key;
  std::string current_version;
  std::string user_agent;
  // The running program; the bundle that an installation replaces is the
  // directory that holds its "Contents/MacOS" folder.
  std::filesystem::path executable;
  PlatformIdentity platform = this_platform();
  // See kDefaultMaxArchiveBytes; tests lower it.
  std::uint64_t max_archive_bytes = kDefaultMaxArchiveBytes;
  std::filesystem::path ca_file;  // tests only, see above
};

[[nodiscard]] Result<UpdaterSettings> validate_settings(UpdaterSettings settings);

}  // namespace tavimek::updater
