// The updater: checks the manifest, downloads, verifies and installs.
//
// check fetches the manifest from each endpoint in turn (see manifest.h for
// its format) and answers null when there is no newer version, or the
// check result {rid, currentVersion, version, date, body, rawJson}. A
// response body longer than kMaxManifestBytes is not read to its end: the
// transfer stops and that endpoint fails with kManifestTooLarge. The
// check's `timeout` bounds its whole exchange with each endpoint. The
// update it offers is kept under `rid` until the process ends or an
// installation consumes it.
//
// download_and_install fetches that update's archive, writing it to a
// private file beside the bundle as it arrives (see staged_download.h) and
// computing the signature's digest on the way, so that the archive's size
// never counts in memory; it sends the download events
//   {"event":"Started","data":{"contentLength":N or null}}  before the first chunk,
//   {"event":"Progress","data":{"chunkLength":N}}           for each chunk,
//   {"event":"Finished"}                                    when the body is complete,
// verifies its minisign signature against the configured public key and
// only then unpacks and installs it over the running bundle (see
// bundle_install.h); it answers null. download and install are the two
// halves: download keeps the verified archive file under the update's rid,
// install installs it.
//
// What is installed is exactly what was verified: the installation reads
// the kept file through the descriptor held since the download (never by
// its name) and checks the signature again over the very bytes it unpacks,
// before the installed bundle is touched; a file changed in between fails
// with signature_mismatch and installs nothing.
//
// A download's `stall_limit` (the page's `timeout`) bounds how long the
// transfer may go without receiving a byte, connecting and the wait for
// the first byte included, not the whole transfer: a large update over a
// slow link that keeps arriving is never cut off. An archive larger than
// the settings' max_archive_bytes is refused: a stated Content-Length
// over it before the first byte, a body without one when it passes the
// limit; what was written is removed.
//
// The archive file is removed when the download fails or is cancelled,
// when its update is installed or downloaded again, when the updater shuts
// down and when it goes away. Files left by a process that ended without
// that (a crash, a kill) are swept when the next updater is made.
//
// Each operation runs on a worker thread of its own. Its events and its
// result go through `post`, which the owner supplies to carry them to its
// own thread (the GTK main loop, say); they arrive in order, the result
// last. Without `post` they are delivered on the worker thread. shutdown
// (for a process about to quit or restart) stops transfers in flight,
// refuses new work, waits for an installation that has begun up to a
// deadline and drops kept downloads; the destructor does the same and
// waits for every worker. The results of stopped operations are not
// delivered.
//
// Errors, by code; each detail is an English sentence for the logs and
// bug reports, which may change; the page goes by the code:
//   updater_endpoint_insecure, updater_no_endpoints  the settings' (see
//                            settings.h), from every operation
//   current_version_invalid  "the running version is not a semantic
//                            version: x"
//   manifest_too_large       kManifestTooLarge
//   no_valid_release         kNoValidRelease: no endpoint answered with a
//                            successful status
//   download_status          kDownloadStatus + "404 Not Found": the archive's
//                            server answered with a failing status
//   download_stalled         no byte arrived within the download's
//                            stall limit (see http_client.h)
//   archive_too_large        "the update archive is larger than N bytes":
//                            over the settings' max_archive_bytes
//   download_save_failed     kSaveFailed + the system's reason: the archive
//                            could not be written to its file (see
//                            staged_download.h)
//   update_unknown_rid       "no pending update has the resource id N: check
//                            for updates first"
//   update_not_downloaded    "the update with resource id N has not been
//                            downloaded"
//   update_managed_by_package  kManagedByPackage, from download, install and
//                            download_and_install: this copy belongs to the
//                            system's package manager (its executable's
//                            bundle type is a package's, platform_identity.h),
//                            so nothing is fetched or replaced; the check
//                            still tells of a newer version
//   updater_shutting_down    the application is quitting or restarting
// and those of the parts:
//   HTTP client (http_client.h)   download_failed, http_header_invalid,
//                                 http_client_unavailable, transfer_stopped
//   manifest (manifest.h)         manifest_not_json, manifest_not_object,
//                                 manifest_field_missing,
//                                 manifest_field_invalid,
//                                 manifest_platform_missing
//   verifier (minisign.h)         public_key_undecodable, public_key_malformed,
//                                 public_key_unsupported, signature_undecodable,
//                                 signature_malformed, signature_unsupported,
//                                 signature_key_mismatch, signature_mismatch,
//                                 signature_comment_mismatch,
//                                 signature_library_unavailable
//   unpacking (archive_unpack.h)  archive_not_gzip_tar, archive_unreadable,
//                                 archive_unsafe_entry, archive_empty,
//                                 archive_unpack_failed
//   installer (bundle_install.h)  bundle_not_found, install_folder_failed,
//                                 install_move_refused, install_move_failed,
//                                 install_restore_failed
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/result.h"
#include "updater/bundle_install.h"
#include "updater/http_client.h"
#include "updater/manifest.h"
#include "updater/settings.h"
#include "updater/staged_download.h"

namespace tavimek::updater {

using Rid = std::uint64_t;

inline constexpr const char* kNoValidRelease =
    "Could not fetch a valid release JSON from the remote";
inline constexpr const char* kDownloadStatus = "Download request failed with status: ";
inline constexpr const char* kManagedByPackage =
    "This copy was installed by the system's package manager: install the update with it.";

// A manifest is a few hundred bytes; a body past this is not one, and a
// server that streams without end must not grow the check's memory until
// the caller's time limit (which the caller may not even set).
inline constexpr std::size_t kMaxManifestBytes = std::size_t{1} << 20;
inline constexpr const char* kManifestTooLarge = "the updater response is larger than 1 MiB";

struct CheckOptions {
  Headers headers;
  std::optional<std::chrono::milliseconds> timeout;
  std::optional<std::string> proxy;
  std::optional<std::string> target;  // a platform key to use instead of this build's
  bool allow_downgrades = false;      // any other version is an update
};

struct DownloadOptions {
  Headers headers;
  // How long the transfer may go without a byte arriving (see above).
  std::optional<std::chrono::milliseconds> stall_limit;
  std::optional<std::string> proxy;
};

class Updater {
 public:
  using Done = std::function<void(Result<Json>)>;
  using EventSink = std::function<void(const Json&)>;
  using Post = std::function<void(std::function<void()>)>;

  explicit Updater(UpdaterSettings settings, Post post = {}, InstallSeams seams = {});
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  // The settings' fault found when they were read, if any; every operation
  // then fails with it.
  [[nodiscard]] const std::optional<Error>& settings_error() const { return settings_error_; }

  void check(CheckOptions options, Done done);
  void download(Rid rid, DownloadOptions options, EventSink on_event, Done done);
  void install(Rid rid, Done done);
  void download_and_install(Rid rid, DownloadOptions options, EventSink on_event, Done done);

  // See above. True when no worker is left by `deadline`. Any thread.
  bool shutdown(std::chrono::steady_clock::time_point deadline);

  // What the workers run, on the calling thread; events go straight to
  // `on_event`.
  [[nodiscard]] Result<Json> check_now(const CheckOptions& options);
  [[nodiscard]] Result<Json> download_now(Rid rid, const DownloadOptions& options,
                                          const EventSink& on_event);
  [[nodiscard]] Result<Json> install_now(Rid rid);
  [[nodiscard]] Result<Json> download_and_install_now(Rid rid, const DownloadOptions& options,
                                                      const EventSink& on_event);

 private:
  struct Pending {
    Artifact artifact;
    std::shared_ptr<const StagedDownload> archive;  // verified, after download
  };
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  // Fetches the archive of `pending` into a file and verifies it.
  Result<std::unique_ptr<StagedDownload>> fetch_verified(const Pending& pending,
                                                         const DownloadOptions& options,
                                                         const EventSink& on_event);
  // Installs the verified `archive` of `pending`, checking its signature
  // again over the bytes it unpacks.
  Result<Json> install_file(const Pending& pending, const StagedDownload& archive);
  // Why download and install refuse to start: the settings' fault, or a
  // copy the package manager owns.
  [[nodiscard]] std::optional<Error> refusal() const;
  std::optional<Pending> take(Rid rid);
  void put_back(Rid rid, Pending pending);
  void start(std::function<void(const EventSink&, const Done&)> work, EventSink on_event,
             Done done);

  UpdaterSettings settings_;
  std::optional<Error> settings_error_;
  Post post_;
  InstallSeams seams_;
  std::atomic<bool> stopping_{false};

  std::mutex mutex_;  // guards pending_, next_rid_, workers_, busy_
  std::condition_variable idle_;
  std::map<Rid, Pending> pending_;
  Rid next_rid_ = 1;
  std::vector<Worker> workers_;
  int busy_ = 0;  // workers that have not ended
};

}  // namespace tavimek::updater
