#define G_LOG_DOMAIN "tavimek-updater"

#include "updater/updater.h"

#include <glib.h>

#include "updater/endpoint.h"
#include "updater/minisign.h"
#include "updater/platform_identity.h"
#include "updater/semver.h"

namespace tavimek::updater {
namespace {

bool successful(long status) { return status >= 200 && status <= 299; }

Json event(const char* name, Json data) { return Json{{"event", name}, {"data", std::move(data)}}; }

}  // namespace

Updater::Updater(UpdaterSettings settings, Post post, InstallSeams seams)
    : post_(std::move(post)), seams_(std::move(seams)) {
  auto valid = validate_settings(std::move(settings));
  if (valid.ok()) {
    settings_ = std::move(valid).value();
  } else {
    settings_error_ = valid.error();
  }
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
  if (settings_.endpoints.empty()) return Error{"updater_no_endpoints", kNoEndpoints};
  const auto current = parse_semver(settings_.current_version);
  if (!current) {
    return Error{"current_version_invalid",
                 "the running version is not a semantic version: " + settings_.current_version};
  }

  std::optional<Error> last_error;
  std::optional<Manifest> manifest;
  for (const std::string& endpoint : settings_.endpoints) {
    HttpRequest request{
        substitute_endpoint(endpoint, settings_.current_version, settings_.platform),
        options.headers,
        "application/json",
        settings_.user_agent,
        options.timeout,
        options.proxy,
        settings_.ca_file};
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
      last_error = Error{"manifest_too_large", kManifestTooLarge};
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
  if (!manifest) return Error{"no_valid_release", kNoValidRelease};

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
  return Json{
      {"rid", rid},
      {"currentVersion", settings_.current_version},
      {"version", manifest->version_text},
      {"date", manifest->pub_date ? Json(*manifest->pub_date) : Json(nullptr)},
      {"body", manifest->notes ? Json(*manifest->notes) : Json(nullptr)},
      {"rawJson", manifest->raw},
  };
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
  pending_.emplace(rid, std::move(pending));
}

Result<std::string> Updater::fetch_verified(const Pending& pending, const DownloadOptions& options,
                                            const EventSink& on_event) {
  HttpRequest request{pending.artifact.url, options.headers, "application/octet-stream",
                      settings_.user_agent, options.timeout, options.proxy,
                      settings_.ca_file};
  std::string archive;
  ResponseHead head;
  bool started = false;
  BodySink sink{[&](const ResponseHead& h) {
                  head = h;
                  if (!successful(h.status)) return false;
                  // Room for the announced body up front, so a large archive is not
                  // copied while it grows; an absurd length is not trusted for that.
                  if (h.content_length && *h.content_length <= (std::uint64_t{1} << 31)) {
                    archive.reserve(*h.content_length);
                  }
                  return true;
                },
                [&](std::string_view chunk) {
                  if (!started) {
                    started = true;
                    on_event(event("Started", {{"contentLength", head.content_length
                                                                     ? Json(*head.content_length)
                                                                     : Json(nullptr)}}));
                  }
                  on_event(event("Progress", {{"chunkLength", chunk.size()}}));
                  archive.append(chunk);
                  return true;
                }};
  auto result = http_get(request, sink, &stopping_);
  if (head.status != 0 && !successful(head.status)) {
    std::string status = std::to_string(head.status);
    if (!head.reason.empty()) status += " " + head.reason;
    return Error{"download_status", kDownloadStatus + status};
  }
  TAVIMEK_RETURN_IF_ERROR(result);
  on_event(Json{{"event", "Finished"}});

  // Nothing reaches the disk before the signature holds.
  TAVIMEK_RETURN_IF_ERROR(
      verify_archive(settings_.public_key, pending.artifact.signature, archive));
  return archive;
}

Result<Json> Updater::install_bytes(std::string_view archive) {
  TAVIMEK_ASSIGN_OR_RETURN(const auto bundle, find_bundle(settings_.executable));
  TAVIMEK_RETURN_IF_ERROR(install_archive(archive, bundle, seams_));
  return Json(nullptr);
}

namespace {
Error unknown_rid(Rid rid) {
  return Error{"update_unknown_rid", "no pending update has the resource id " +
                                         std::to_string(rid) + ": check for updates first"};
}
}  // namespace

Result<Json> Updater::download_now(Rid rid, const DownloadOptions& options,
                                   const EventSink& on_event) {
  if (settings_error_) return *settings_error_;
  auto pending = take(rid);
  if (!pending) return unknown_rid(rid);
  auto archive = fetch_verified(*pending, options, on_event);
  if (archive.ok())
    pending->archive = std::make_shared<const std::string>(std::move(archive).value());
  put_back(rid, std::move(*pending));
  if (!archive.ok()) return archive.error();
  return Json(nullptr);
}

Result<Json> Updater::install_now(Rid rid) {
  if (settings_error_) return *settings_error_;
  auto pending = take(rid);
  if (!pending) return unknown_rid(rid);
  if (!pending->archive) {
    put_back(rid, std::move(*pending));
    return Error{"update_not_downloaded",
                 "the update with resource id " + std::to_string(rid) + " has not been downloaded"};
  }
  auto installed = install_bytes(*pending->archive);
  if (!installed.ok()) put_back(rid, std::move(*pending));
  return installed;
}

Result<Json> Updater::download_and_install_now(Rid rid, const DownloadOptions& options,
                                               const EventSink& on_event) {
  if (settings_error_) return *settings_error_;
  auto pending = take(rid);
  if (!pending) return unknown_rid(rid);
  auto archive = fetch_verified(*pending, options, on_event);
  if (!archive.ok()) {
    put_back(rid, std::move(*pending));
    return archive.error();
  }
  auto installed = install_bytes(archive.value());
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
  // Threads that have ended are joined here, so the list stays short.
  std::erase_if(workers_, [](Worker& w) {
    if (!w.finished->load()) return false;
    w.thread.join();
    return true;
  });
  workers_.push_back(Worker{std::thread([work = std::move(work), events = std::move(events),
                                         finish = std::move(finish), finished] {
                              work(events, finish);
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
