// What the updater's tests make at run time: temporary folders, minisign
// key pairs and signatures made by the real minisign tool, gzip tar
// archives (hostile ones included; tar_writer.h), a test bundle, and a
// snapshot of a folder tree to compare byte for byte.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/tar_writer.h"

namespace tavimek::updater::testing {

namespace fs = std::filesystem;

// The version the test bundle's "installed" program reports and the
// updater's settings run as: fixture data, deliberately not the
// application's own version (that one lives in project() alone).
inline constexpr const char* kInstalledVersion = "0.1.7";

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tavimek-updater-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    // A test may have taken write permission away.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); !ignored && it != fs::end(it);
         it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0755);
    }
    ::chmod(path_.c_str(), 0755);
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_file(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string base64(std::string_view bytes) {
  g_autofree char* text =
      g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  return text;
}

// Runs a program to its end; true when it exits with status 0.
inline bool run(const std::vector<std::string>& argv, std::string* output = nullptr) {
  std::vector<char*> pointers;
  for (const auto& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  g_autofree char* out = nullptr;
  g_autofree char* err = nullptr;
  int status = 0;
  if (!g_spawn_sync(nullptr, pointers.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out,
                    &err, &status, nullptr)) {
    return false;
  }
  if (output != nullptr)
    *output = std::string(out != nullptr ? out : "") + (err != nullptr ? err : "");
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A password-less key pair made by minisign, and signatures made with it.
class MinisignKey {
 public:
  explicit MinisignKey(const fs::path& dir) : public_(dir / "key.pub"), secret_(dir / "key.sec") {
    fs::create_directories(dir);
    std::string output;
    EXPECT_TRUE(
        run({"/usr/bin/minisign", "-G", "-W", "-f", "-p", public_.string(), "-s", secret_.string()},
            &output))
        << output;
  }

  // Base64 of the public-key file, as the updater's settings hold it.
  [[nodiscard]] std::string public_key() const { return base64(read_file(public_)); }

  // Base64 of the signature file minisign makes for `data`.
  [[nodiscard]] std::string sign(std::string_view data, bool legacy = false,
                                 const std::string& trusted_comment = "test release") const {
    const fs::path file = public_.parent_path() / "payload";
    const fs::path signature = public_.parent_path() / "payload.minisig";
    write_file(file, data);
    std::vector<std::string> argv = {
        "/usr/bin/minisign", "-S", "-s",           secret_.string(), "-m", file.string(), "-x",
        signature.string(),  "-t", trusted_comment};
    if (legacy) argv.push_back("-l");
    std::string output;
    EXPECT_TRUE(run(argv, &output)) << output;
    return base64(read_file(signature));
  }

  [[nodiscard]] const fs::path& public_file() const { return public_; }

 private:
  fs::path public_;
  fs::path secret_;
};

// A release of the test bundle "Test.app": a new program, its plist, a
// resource and the links a macOS framework has.
inline std::vector<TarEntry> release_entries(const std::string& version) {
  using T = TarEntry::Type;
  return {
      {"Test.app", T::kDir, "", 0755},
      {"Test.app/Contents", T::kDir, "", 0755},
      {"Test.app/Contents/MacOS", T::kDir, "", 0755},
      {"Test.app/Contents/MacOS/tavimek-desktop-shell", T::kFile,
       "#!/bin/sh\necho " + version + "\n", 0755},
      {"Test.app/Contents/Info.plist", T::kFile, "<plist><string>" + version + "</string></plist>"},
      {"Test.app/Contents/Resources/notes.txt", T::kFile, "release " + version},
      {"Test.app/Contents/Frameworks/Lib.framework/Versions/A/Lib", T::kFile, "lib"},
      {"Test.app/Contents/Frameworks/Lib.framework/Versions/Current", T::kSymlink, "A"},
      {"Test.app/Contents/Frameworks/Lib.framework/Lib", T::kSymlink, "Versions/Current/Lib"},
      {"Test.app/Contents/Resources/same-notes.txt", T::kHardlink,
       "Test.app/Contents/Resources/notes.txt"},
  };
}

// Installs the running "old" bundle at `folder`/Test.app; returns the
// path of its executable.
inline fs::path make_installed_bundle(const fs::path& folder) {
  const fs::path bundle = folder / "Test.app";
  write_file(bundle / "Contents/MacOS/tavimek-desktop-shell",
             std::string("#!/bin/sh\necho ") + kInstalledVersion + "\n");
  fs::permissions(bundle / "Contents/MacOS/tavimek-desktop-shell", fs::perms(0755));
  write_file(bundle / "Contents/Info.plist",
             std::string("<plist><string>") + kInstalledVersion + "</string></plist>");
  write_file(bundle / "Contents/Resources/old-only.txt", "old");
  return bundle / "Contents/MacOS/tavimek-desktop-shell";
}

// Every entry under `root`: its kind, permissions and bytes (or target).
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string key = fs::relative(it->path(), root).string();
    struct stat info;
    ::lstat(it->path().c_str(), &info);
    std::string value = std::to_string(info.st_mode) + ":";
    if (S_ISLNK(info.st_mode)) {
      value += fs::read_symlink(it->path()).string();
    } else if (S_ISREG(info.st_mode)) {
      value += read_file(it->path());
    }
    tree[key] = value;
  }
  return tree;
}

}  // namespace tavimek::updater::testing
