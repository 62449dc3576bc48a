#define G_LOG_DOMAIN "tavimek-updater"

#include "updater/updater.h"

#include <glib.h>

#include <algorithm>
#include <span>

#include "contract/bridge_commands.h"
#include "contract/bridge_contract.h"
#include "updater/endpoint.h"
#include "updater/minisign.h"
#include "updater/platform_identity.h"
#include "updater/semver.h"

namespace tavimek::updater {
namespace {

namespace fs = std::filesystem;

bool successful(long status) { return status >= 200 && status <= 299; }

// The folder the bundle is in, where the download is kept; none when the
// executable is not in a bundle (the installation then fails by itself).
std::optional<fs::path> bundle_folder(const fs::path& executable, std::string& name) {
  auto bundle = find_bundle(executable);
  if (!bundle.ok()) return std::nullopt;
  name = bundle.value().filename().string();
  return bundle.value().parent_path();
}

Error shutting_down() {
  return Error{std::string(contract::updater_errors::kUpdaterShuttingDown),
               "the application is quitting or restarting"};
}

}  // namespace

Updater::Updater(UpdaterSettings settings, Post post, InstallSeams seams)
    : post_(std::move(post)), seams_(std::move(seams)) {
  const fs::path executable = settings.executable;
  auto valid = validate_settings(std::move(settings));
  if (valid.ok()) {
    settings_ = std::move(valid).value();
  } else {
    settings_error_ = valid.error();
    settings_.executable = executable;
  }
  // What a crashed or killed process left (a restart is cleaned up before
  // it happens, see shutdown); a live download's file is locked and stays.
  std::string bundle_name;
  const auto beside = bundle_folder(settings_.executable, bundle_name);
  sweep_stale_downloads(beside, bundle_name);
}

bool Updater::shutdown(std::chrono::steady_clock::time_point deadline) {
  stopping_ = true;  // transfers in flight stop, new work is refused
  std::unique_lock lock(mutex_);
  const bool idle = idle_.wait_until(lock, deadline, [this] { return busy_ == 0; });
  // Kept downloads go now: a restart replaces the process without running
  // any destructor.
  std::map<Rid, Pending> dropped;
  dropped.swap(pending_);
  lock.unlock();
  return idle;
}

Updater::~Updater() {
  stopping_ = true;
  std::vector<Worker> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (Worker& worker : workers) worker.thread.join();
}

// --- check ---------------------------------------------------------------

Result<Json> Updater::check_now(const CheckOptions& options) {
  if (settings_error_) return *settings_error_;
  if (settings_.endpoints.empty())
    return Error{std::string(contract::updater_errors::kUpdaterNoEndpoints), kNoEndpoints};
  const auto current = parse_semver(settings_.current_version);
  if (!current) {
    return Error{std::string(contract::updater_errors::kCurrentVersionInvalid),
                 "the running version is not a semantic version: " + settings_.current_version};
  }

  std::optional<Error> last_error;
  std::optional<Manifest> manifest;
  for (const std::string& endpoint : settings_.endpoints) {
    HttpRequest request{
        .url = substitute_endpoint(endpoint, settings_.current_version, settings_.platform),
        .headers = options.headers,
        .default_accept = "application/json",
        .user_agent = settings_.user_agent,
        .timeout = options.timeout,  // a manifest is small: a limit on the whole
        .stall_limit = std::nullopt,
        .proxy = options.proxy,
        .ca_file = settings_.ca_file};
    std::string body;
    ResponseHead seen;
    bool too_large = false;
    BodySink sink{[&](const ResponseHead& h) {
                    seen = h;
                    if (!successful(h.status)) return false;  // its body is of no use
                    // An announced length over the limit is refused before its
                    // first byte; an unannounced one is counted as it comes.
                    too_large = h.content_length && *h.content_length > kMaxManifestBytes;
                    return !too_large;
                  },
                  [&](std::string_view chunk) {
                    too_large = chunk.size() > kMaxManifestBytes - body.size();
                    if (too_large) return false;
                    body.append(chunk);
                    return true;
                  }};
    auto head = http_get(request, sink, &stopping_);
    if (too_large) {
      g_debug("update endpoint sent more than %zu bytes", kMaxManifestBytes);
      last_error =
          Error{std::string(contract::updater_errors::kManifestTooLarge), kManifestTooLarge};
      continue;
    }
    if (seen.status != 0 && !successful(seen.status)) {
      g_debug("update endpoint did not respond with a successful status code");
      last_error.reset();
      continue;
    }
    if (!head.ok()) {
      last_error = head.error();
      continue;
    }
    if (head.value().status == 204) return Json(nullptr);
    auto parsed = parse_manifest_text(body);
    if (!parsed.ok()) {
      g_debug("failed to deserialize update response: %s", parsed.error().message().c_str());
      last_error = parsed.error();
      continue;
    }
    manifest = std::move(parsed).value();
    last_error.reset();
    break;
  }
  if (last_error) return *last_error;
  if (!manifest)
    return Error{std::string(contract::updater_errors::kNoValidRelease), kNoValidRelease};

  const bool newer = options.allow_downgrades ? compare(manifest->version, *current) != 0
                                              : compare(manifest->version, *current) > 0;
  if (!newer) return Json(nullptr);
  TAVIMEK_ASSIGN_OR_RETURN(
      Artifact artifact,
      select_artifact(*manifest, platform_keys(settings_.platform), options.target));

  Rid rid;
  {
    std::lock_guard lock(mutex_);
    rid = next_rid_++;
    pending_[rid] = Pending{std::move(artifact), nullptr};
  }
  return contract::write_updater_check_answer(contract::UpdaterCheckAnswer{
      .rid = rid,
      .current_version = settings_.current_version,
      .version = manifest->version_text,
      .date = manifest->pub_date,
      .body = manifest->notes,
      .raw_json = manifest->raw,
  });
}

// --- download and install ---------------------------------------------------

std::optional<Updater::Pending> Updater::take(Rid rid) {
  std::lock_guard lock(mutex_);
  const auto it = pending_.find(rid);
  if (it == pending_.end()) return std::nullopt;
  Pending pending = std::move(it->second);
  pending_.erase(it);
  return pending;
}

void Updater::put_back(Rid rid, Pending pending) {
  std::lock_guard lock(mutex_);
  // Once shutting down, a kept download would outlive the process (a
  // restart runs no destructor): it goes with `pending` instead.
  if (stopping_) return;
  pending_.emplace(rid, std::move(pending));
}

namespace {

// The whole archive, read through its held descriptor: a legacy signature
// covers the archive itself, which Ed25519 reads in one piece. Bounded by
// the archive size limit.
Result<std::string> read_whole(const StagedDownload& archive) {
  std::string whole(archive.size(), '\0');
  size_t have = 0;
  while (have < whole.size()) {
    TAVIMEK_ASSIGN_OR_RETURN(const size_t n,
                             archive.read_at(have, std::span<char>(whole).subspan(have)));
    if (n == 0) break;
    have += n;
  }
  whole.resize(have);
  return whole;
}

Error too_large(std::uint64_t limit) {
  return Error{std::string(contract::updater_errors::kArchiveTooLarge),
               "the update archive is larger than " + std::to_string(limit) + " bytes"};
}

}  // namespace

Result<std::unique_ptr<StagedDownload>> Updater::fetch_verified(const Pending& pending,
                                                                const DownloadOptions& options,
                                                                const EventSink& on_event) {
  HttpRequest request{.url = pending.artifact.url,
                      .headers = options.headers,
                      .default_accept = "application/octet-stream",
                      .user_agent = settings_.user_agent,
                      .timeout = std::nullopt,  // a slow download that keeps coming may take long
                      .stall_limit = options.stall_limit,
                      .proxy = options.proxy,
                      .ca_file = settings_.ca_file};
  // Decoded up front so that the digest can be computed as the bytes come;
  // a fault of either is still reported after the download, as always.
  auto key = decode_public_key(settings_.public_key);
  auto signature = decode_signature(pending.artifact.signature);
  std::optional<StreamingVerifier> verifier;
  if (key.ok() && signature.ok()) verifier.emplace(key.value(), signature.value());

  std::string bundle_name;
  const auto beside = bundle_folder(settings_.executable, bundle_name);
  std::unique_ptr<StagedDownload> archive;
  std::optional<Error> save_error;
  ResponseHead head;
  bool started = false;
  bool oversized = false;
  const std::uint64_t limit = settings_.max_archive_bytes;
  BodySink sink{
      [&](const ResponseHead& h) {
        head = h;
        if (!successful(h.status)) return false;
        // Refused before a byte is written when the server says so.
        if (h.content_length && *h.content_length > limit) {
          oversized = true;
          return false;
        }
        auto staged = StagedDownload::create(beside, bundle_name);
        if (!staged.ok()) {
          save_error = staged.error();
          return false;
        }
        archive = std::move(staged).value();
        return true;
      },
      [&](std::string_view chunk) {
        // Counted as it comes when it did not (or lied).
        if (chunk.size() > limit - archive->size()) {
          oversized = true;
          return false;
        }
        if (!started) {
          started = true;
          on_event(contract::write_download_started_event({.content_length = head.content_length}));
        }
        on_event(contract::write_download_progress_event({.chunk_length = chunk.size()}));
        if (auto written = archive->write(chunk); !written.ok()) {
          save_error = written.error();
          return false;
        }
        if (verifier) verifier->update(chunk);
        return true;
      }};
  auto result = http_get(request, sink, &stopping_);
  if (head.status != 0 && !successful(head.status)) {
    std::string status = std::to_string(head.status);
    if (!head.reason.empty()) status += " " + head.reason;
    return Error{std::string(contract::updater_errors::kDownloadStatus), kDownloadStatus + status};
  }
  if (oversized) return too_large(limit);  // what was written goes with `archive`
  if (save_error) return *save_error;
  TAVIMEK_RETURN_IF_ERROR(result);
  if (!archive)
    return Error{std::string(contract::updater_errors::kDownloadSaveFailed),
                 std::string(kSaveFailed) + "no response body"};
  TAVIMEK_RETURN_IF_ERROR(archive->finish());
  on_event(contract::write_download_finished_event());

  // Nothing is unpacked before the signature holds.
  TAVIMEK_RETURN_IF_ERROR(key);
  TAVIMEK_RETURN_IF_ERROR(signature);
  if (verifier->needs_whole_data()) {
    TAVIMEK_ASSIGN_OR_RETURN(const std::string whole, read_whole(*archive));
    TAVIMEK_RETURN_IF_ERROR(verifier->finish(whole));
  } else {
    TAVIMEK_RETURN_IF_ERROR(verifier->finish());
  }
  return archive;
}

Result<Json> Updater::install_file(const Pending& pending, const StagedDownload& archive) {
  // Checked before this worker starts to replace anything: once begun, an
  // installation runs to its end (shutdown waits for it).
  if (stopping_) return shutting_down();
  TAVIMEK_ASSIGN_OR_RETURN(const auto bundle, find_bundle(settings_.executable));
  TAVIMEK_ASSIGN_OR_RETURN(const MinisignPublicKey key, decode_public_key(settings_.public_key));
  TAVIMEK_ASSIGN_OR_RETURN(const MinisignSignature signature,
                           decode_signature(pending.artifact.signature));
  // The file was verified when it was downloaded, but a file can change
  // (or be replaced) after that: the signature is checked again over the
  // very bytes the unpacker reads, and the installed bundle is touched only
  // when it holds.
  StreamingVerifier verifier(key, signature);
  std::string whole;  // a legacy signature's data: verified, then unpacked
  if (verifier.needs_whole_data()) {
    TAVIMEK_ASSIGN_OR_RETURN(whole, read_whole(archive));
    TAVIMEK_RETURN_IF_ERROR(verifier.finish(whole));
  }
  std::uint64_t offset = 0;
  ArchiveSource source;
  source.read = [&](std::span<char> buffer) -> Result<size_t> {
    if (verifier.needs_whole_data()) {
      const size_t n = std::min<size_t>(buffer.size(), whole.size() - offset);
      std::copy_n(whole.data() + offset, n, buffer.data());
      offset += n;
      return n;
    }
    TAVIMEK_ASSIGN_OR_RETURN(const size_t n, archive.read_at(offset, buffer));
    verifier.update(std::string_view(buffer.data(), n));
    offset += n;
    return n;
  };
  source.approve = [&]() -> Result<void> {
    if (verifier.needs_whole_data()) return {};
    return verifier.finish();
  };
  TAVIMEK_RETURN_IF_ERROR(install_archive(source, bundle, seams_));
  return Json(nullptr);
}

namespace {
Error unknown_rid(Rid rid) {
  return Error{
      std::string(contract::updater_errors::kUpdateUnknownRid),
      "no pending update has the resource id " + std::to_string(rid) + ": check for updates first"};
}
}  // namespace

std::optional<Error> Updater::refusal() const {
  if (settings_error_) return settings_error_;
  if (stopping_) return shutting_down();
  // dpkg owns the files of a packaged copy: replacing them here would leave
  // the package database describing files that are gone, and the next
  // package upgrade would overwrite this update anyway.
  if (managed_by_package(settings_.platform)) {
    return Error{std::string(contract::updater_errors::kUpdateManagedByPackage), kManagedByPackage};
  }
  return std::nullopt;
}

Result<Json> Updater::download_now(Rid rid, const DownloadOptions& options,
                                   const EventSink& on_event) {
  if (auto refused = refusal()) return *refused;
  auto pending = take(rid);
  if (!pending) return unknown_rid(rid);
  auto archive = fetch_verified(*pending, options, on_event);
  // A new download replaces (and so removes) the one kept before.
  if (archive.ok()) pending->archive = std::move(archive).value();
  put_back(rid, std::move(*pending));
  if (!archive.ok()) return archive.error();
  return Json(nullptr);
}

Result<Json> Updater::install_now(Rid rid) {
  if (auto refused = refusal()) return *refused;
  auto pending = take(rid);
  if (!pending) return unknown_rid(rid);
  if (!pending->archive) {
    put_back(rid, std::move(*pending));
    return Error{std::string(contract::updater_errors::kUpdateNotDownloaded),
                 "the update with resource id " + std::to_string(rid) + " has not been downloaded"};
  }
  auto installed = install_file(*pending, *pending->archive);
  if (!installed.ok()) put_back(rid, std::move(*pending));
  return installed;
}

Result<Json> Updater::download_and_install_now(Rid rid, const DownloadOptions& options,
                                               const EventSink& on_event) {
  if (auto refused = refusal()) return *refused;
  auto pending = take(rid);
  if (!pending) return unknown_rid(rid);
  auto archive = fetch_verified(*pending, options, on_event);
  if (!archive.ok()) {
    put_back(rid, std::move(*pending));
    return archive.error();
  }
  auto installed = install_file(*pending, *archive.value());
  if (!installed.ok()) put_back(rid, std::move(*pending));
  return installed;
}

// --- workers -------------------------------------------------------------------

void Updater::start(std::function<void(const EventSink&, const Done&)> work, EventSink on_event,
                    Done done) {
  // Events and the result travel through `post` in the order they happen.
  auto deliver = [this](std::function<void()> f) {
    if (post_) {
      post_(std::move(f));
    } else {
      f();
    }
  };
  EventSink events = [this, deliver, on_event = std::move(on_event)](const Json& e) {
    if (on_event && !stopping_) deliver([on_event, e] { on_event(e); });
  };
  Done finish = [this, deliver, done = std::move(done)](Result<Json> result) {
    if (done && !stopping_) {
      deliver([done, result = std::move(result)]() mutable { done(std::move(result)); });
    }
  };
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(mutex_);
  ++busy_;
  // Threads that have ended are joined here, so the list stays short.
  std::erase_if(workers_, [](Worker& w) {
    if (!w.finished->load()) return false;
    w.thread.join();
    return true;
  });
  workers_.push_back(Worker{std::thread([this, work = std::move(work), events = std::move(events),
                                         finish = std::move(finish), finished] {
                              work(events, finish);
                              {
                                std::lock_guard done(mutex_);
                                if (--busy_ == 0) idle_.notify_all();
                              }
                              // Last: start() joins finished threads under mutex_.
                              finished->store(true);
                            }),
                            finished});
}

void Updater::check(CheckOptions options, Done done) {
  start([this, options = std::move(options)](const EventSink&,
                                             const Done& finish) { finish(check_now(options)); },
        {}, std::move(done));
}

void Updater::download(Rid rid, DownloadOptions options, EventSink on_event, Done done) {
  start(
      [this, rid, options = std::move(options)](const EventSink& events, const Done& finish) {
        finish(download_now(rid, options, events));
      },
      std::move(on_event), std::move(done));
}

void Updater::install(Rid rid, Done done) {
  start([this, rid](const EventSink&, const Done& finish) { finish(install_now(rid)); }, {},
        std::move(done));
}

void Updater::download_and_install(Rid rid, DownloadOptions options, EventSink on_event,
                                   Done done) {
  start(
      [this, rid, options = std::move(options)](const EventSink& events, const Done& finish) {
        finish(download_and_install_now(rid, options, events));
      },
      std::move(on_event), std::move(done));
}

}  // namespace tavimek::updater
