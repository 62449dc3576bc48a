// Peak memory of downloading, verifying and installing a 50 MB update.
//
// The parent process makes a test bundle, a 50 MB release archive (one
// incompressible file, so the archive is as large as its content), signs it
// and serves manifest and archive from a loopback HTTPS server. A child
// process, started fresh, runs the updater's check and download_and_install
// against it (as its two halves, download then install) and prints its
// resident memory before, at its peak after the download and at its peak
// overall (VmHWM), so the server's own copies do not count, and how far the
// peak rose above the memory before (peak_growth_kib): the budget is 16 MB.
//
// usage: updater_memory [size in MB, default 50]
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "testing/https_server.h"
#include "testing/in_process_minisign.h"
#include "testing/tar_writer.h"
#include "updater/updater.h"

namespace fs = std::filesystem;
using tavimek::updater::Json;

namespace {

// A line of /proc/self/status in KiB: VmRSS (resident now) or VmHWM (its
// peak). getrusage's ru_maxrss would not do: Linux carries it over exec from
// the forked copy of the parent, archive and server included.
long status_kib(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  }
  return -1;
}

long current_rss_kib() { return status_kib("VmRSS:"); }
long max_rss_kib() { return status_kib("VmHWM:"); }

std::string release_archive(size_t size) {
  using tavimek::updater::testing::TarEntry;
  std::string payload(size, '\0');
  randombytes_buf(payload.data(), payload.size());
  return tavimek::updater::testing::make_tar_gz({
      {"Bench.app", TarEntry::Type::kDir, "", 0755},
      {"Bench.app/Contents/MacOS/tavimek-desktop-shell", TarEntry::Type::kFile, "new"},
      {"Bench.app/Contents/Resources/payload.bin", TarEntry::Type::kFile, payload},
  });
}

int client(const char* endpoint, const char* public_key, const char* ca_file,
           const char* executable) {
  const long before = current_rss_kib();
  tavimek::updater::UpdaterSettings settings;
  settings.endpoints = {endpoint};
  settings.public_key = public_key;
  settings.current_version = "0.1.7";  // fixture data, not the app's version
  settings.executable = executable;
  settings.ca_file = ca_file;
  tavimek::updater::Updater updater(settings);
  auto checked = updater.check_now({});
  if (!checked.ok() || !checked.value().is_object()) {
    std::fprintf(stderr, "check failed: %s\n",
                 checked.ok() ? "no update" : checked.error().message().c_str());
    return 1;
  }
  // The two halves of download_and_install, to see where the peak is.
  size_t events = 0;
  const auto started = std::chrono::steady_clock::now();
  const auto rid = checked.value()["rid"].get<uint64_t>();
  auto downloaded = updater.download_now(rid, {}, [&](const Json&) { ++events; });
  const long after_download = max_rss_kib();
  auto installed = downloaded.ok() ? updater.install_now(rid) : downloaded;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!installed.ok()) {
    std::fprintf(stderr, "install failed: %s\n", installed.error().message().c_str());
    return 1;
  }
  const long peak = max_rss_kib();
  std::printf(
      "rss_before_kib=%ld peak_after_download_kib=%ld peak_rss_kib=%ld peak_growth_kib=%ld "
      "events=%zu seconds=%.2f\n",
      before, after_download, peak, peak - before, events, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--client") {
    return client(argv[2], argv[3], argv[4], argv[5]);
  }
  if (sodium_init() < 0) return 1;
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;

  char pattern[] = "/tmp/tavimek-updater-memory-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const fs::path executable = dir / "Bench.app/Contents/MacOS/tavimek-desktop-shell";
  fs::create_directories(executable.parent_path());
  std::ofstream(executable) << "old";

  const tavimek::updater::testing::InProcessMinisignKey key;
  const std::string archive = release_archive(megabytes * 1000 * 1000);
  const auto ca = tavimek::updater::testing::make_identity("bench CA", nullptr);
  tavimek::updater::testing::write_pem(ca, dir / "ca.pem");
  int status = 1;
  {
    tavimek::updater::testing::HttpsServer server(ca);
    server.route("/a.tar.gz", {200, archive});
    server.route("/latest.json", {200, Json{{"version", "0.2.0"},
                                            {"url", server.url("/a.tar.gz")},
                                            {"signature", key.sign(archive)}}
                                           .dump()});
    std::printf("archive_bytes=%zu\n", archive.size());
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      const std::string self = fs::read_symlink("/proc/self/exe");
      const std::string endpoint = server.url("/latest.json");
      const std::string public_key = key.public_key();
      const std::string ca_file = (dir / "ca.pem").string();
      execl(self.c_str(), self.c_str(), "--client", endpoint.c_str(), public_key.c_str(),
            ca_file.c_str(), executable.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    waitpid(child, &status, 0);
  }
  fs::remove_all(dir);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
