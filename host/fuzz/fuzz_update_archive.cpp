// An update archive is unpacked only after its signature holds, but a
// signing mistake must still not let it write outside the new bundle: any
// bytes must unpack into the folder given, or fail, and nothing may appear
// beside that folder.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "updater/archive_unpack.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "fuzz-update-archive-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
  }();
  // The updater unpacks from the downloaded file; the input is that file.
  const fs::path archive = root / "update.tar.gz";
  std::ofstream(archive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const fs::path destination = root / "new";
  fs::create_directory(destination);
  (void)tavimek::updater::unpack_bundle_archive(archive, destination);
  fs::permissions(destination, fs::perms::owner_all);
  fs::remove_all(destination);
  fs::remove(archive);
  // Anything left in `root` was written outside the destination.
  if (!fs::is_empty(root)) std::abort();
  return 0;
}
