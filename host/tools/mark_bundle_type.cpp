// Packaging tool: writes a bundle type into an executable's marker
// (updater/platform_identity.cpp), in place.
//
//   mark_bundle_type <executable> <type>
//
// The marker is "TAVIMEK_BUNDLE_TYPE=" followed by the room for the type,
// all zero bytes as built. Exactly one such unmarked marker must be in the
// file, and the type must be 1 to 11 lower-case letters or digits; anything
// else ends with exit status 1 and a message, the file untouched.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kPrefix = "TAVIMEK_BUNDLE_TYPE=";
constexpr std::size_t kMarkerSize = 32;  // the array's size, its final zero included
constexpr std::size_t kRoom = kMarkerSize - kPrefix.size() - 1;

int fail(const std::string& message) {
  std::fprintf(stderr, "mark_bundle_type: %s\n", message.c_str());
  return 1;
}

bool unmarked_at(const std::string& bytes, std::size_t at) {
  if (at + kMarkerSize > bytes.size()) return false;
  for (std::size_t i = at + kPrefix.size(); i < at + kMarkerSize; ++i) {
    if (bytes[i] != '\0') return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: mark_bundle_type <executable> <type>");
  const std::string path = argv[1], type = argv[2];
  if (type.empty() || type.size() > kRoom) return fail("the type must be 1 to 11 characters");
  for (char c : type) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      return fail("the type may hold lower-case letters and digits only");
    }
  }
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read " + path);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t found = std::string::npos;
  for (std::size_t at = bytes.find(kPrefix); at != std::string::npos;
       at = bytes.find(kPrefix, at + 1)) {
    if (!unmarked_at(bytes, at)) continue;
    if (found != std::string::npos) return fail(path + ": more than one unmarked marker");
    found = at;
  }
  if (found == std::string::npos) return fail(path + ": no unmarked marker");
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(found + kPrefix.size()));
  out.write(type.data(), static_cast<std::streamsize>(type.size()));
  out.flush();
  if (!out) return fail("cannot write " + path);
  return 0;
}
