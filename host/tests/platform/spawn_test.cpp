// Programs the host starts (the desktop's link handler, the elevation tool,
// the keychain tool) get standard input, output and error and nothing else
// of this process: a descriptor it holds open without close-on-exec (as a
// library on another thread may) must not leak into a child that can
// outlive the app.
#include "platform/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavimek::platform {
namespace {

// The child's descriptors, from its own /proc/self/fd. Reading the folder
// opens one more (the glob's directory handle), closed again by the time
// each entry is looked at: only what is still open is listed.
constexpr const char* kListOwnDescriptors =
    "cd /proc/self/fd && for fd in *; do [ -e \"$fd\" ] && printf '%s ' \"$fd\"; done; true";

class InheritableDescriptor {
 public:
  InheritableDescriptor() : fd_(::open("/dev/null", O_RDONLY)) {}  // no O_CLOEXEC
  ~InheritableDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  InheritableDescriptor(const InheritableDescriptor&) = delete;
  InheritableDescriptor& operator=(const InheritableDescriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

TEST(SpawnTest, AChildGetsOnlyItsStandardDescriptors) {
  InheritableDescriptor open_here;
  ASSERT_GE(open_here.get(), 3);
  ASSERT_EQ(::fcntl(open_here.get(), F_GETFD) & FD_CLOEXEC, 0);
  struct Case {
    const char* name;
    SpawnOptions options;
  };
  const std::vector<Case> cases = {
      {"output captured", {.input = std::nullopt, .capture_output = true, .wait = true}},
      {"input given", {.input = "input", .capture_output = true, .wait = true}},
  };
  for (const auto& c : cases) {
    auto run = spawn("/bin/sh", {"-c", kListOwnDescriptors}, c.options);
    ASSERT_TRUE(run.ok()) << c.name << ": " << run.error().message();
    EXPECT_EQ(run.value().wait_status, 0) << c.name;
    EXPECT_EQ(run.value().out, "0 1 2 ") << c.name;
  }
}

// Without capture the child's output goes to the null device; what it saw
// comes back through a file it writes.
TEST(SpawnTest, AChildStartedWithoutWaitingGetsOnlyItsStandardDescriptors) {
  InheritableDescriptor open_here;
  char pattern[] = "/tmp/tavimek-spawn-XXXXXX";
  const int file = ::mkstemp(pattern);
  ASSERT_GE(file, 0);
  ::close(file);
  // `exec >` rather than a redirection of the listing: the shell keeps a
  // copy of a redirected descriptor open while the listing runs.
  const std::string script = std::string("exec > '") + pattern + ".tmp'; " + kListOwnDescriptors +
                             "; mv '" + pattern + ".tmp' '" + pattern + "'";
  ::unlink(pattern);
  auto run = spawn("/bin/sh", {"-c", script},
                   {.input = std::nullopt, .capture_output = false, .wait = false});
  ASSERT_TRUE(run.ok()) << run.error().message();
  std::string listed;
  for (int i = 0; i < 500 && listed.empty(); ++i) {
    if (::access(pattern, F_OK) == 0) {
      std::ostringstream text;
      text << std::ifstream(pattern).rdbuf();
      listed = text.str();
    } else {
      ::usleep(10000);
    }
  }
  ::unlink(pattern);
  EXPECT_EQ(listed, "0 1 2 ");
}

}  // namespace
}  // namespace tavimek::platform
