// The built application under a real X server (Xvfb): its window, its page
// and its end. Window facts are read from the X server, as a window manager
// or a user would see them.
// gtest first: Xlib's macros (None, Bool, Status) would otherwise clash with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "app_identity.h"
#include "testing/child_process.h"

namespace tavimek {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;

// Windows come and go while a test looks: the app of the test before may
// still be closing, its windows listed by XQueryTree and gone by the time
// their properties are read. Xlib's own handler ends the whole test program
// on such an error, leaving its apps running (one would then hold the app's
// bus name and take every later start for a second one). A window that has
// gone is simply not a match; any other error fails the test.
int on_x_error(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  ADD_FAILURE() << "X error " << text << " (request " << int{error->request_code} << ")";
  return 0;
}

class Display {
 public:
  Display() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(on_x_error); }
  ~Display() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  ::Display* get() const { return display_; }

 private:
  ::Display* display_;
};

std::optional<long> window_pid(::Display* d, Window w) {
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", True);
  if (pid_atom == None) return std::nullopt;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data != nullptr) XFree(data);
  return pid;
}

// The mapped top-level window of `pid`, waiting for it to appear.
Window find_window(::Display* d, pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    Window root_return, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    XSync(d, False);
    if (XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attrs;
        if (window_pid(d, children[i]) == pid && XGetWindowAttributes(d, children[i], &attrs) &&
            attrs.map_state == IsViewable) {
          const Window found = children[i];
          XFree(children);
          return found;
        }
      }
      if (children != nullptr) XFree(children);
    }
    std::this_thread::sleep_for(50ms);
  }
  return None;
}

std::string window_title(::Display* d, Window w) {
  XTextProperty text{};
  std::string title;
  if (XGetWMName(d, w, &text) && text.value != nullptr) {
    title.assign(reinterpret_cast<char*>(text.value), text.nitems);
    XFree(text.value);
  }
  return title;
}

// Number of distinct colours in the window: a blank web view has one.
size_t distinct_colours(::Display* d, Window w) {
  XWindowAttributes attrs;
  XGetWindowAttributes(d, w, &attrs);
  XImage* image = XGetImage(d, w, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  std::set<unsigned long> colours;
  for (int y = 0; y < attrs.height && colours.size() < 64; y += 4) {
    for (int x = 0; x < attrs.width; x += 4) colours.insert(XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return colours.size();
}

void request_close(::Display* d, Window w) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &event);
  XFlush(d);
}

class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(display_.get(), nullptr) << "needs an X server (run under xvfb-run)";
    window_ = find_window(display_.get(), app_.pid(), 30s);
    ASSERT_NE(window_, None) << app_.errors();
  }

  Display display_;
  ChildProcess app_{TAVIMEK_APP_PATH};
  Window window_ = None;
};

// Waits until `ready` holds: GTK may finish sizing the window and publish
// its hints just after mapping it.
template <typename Predicate>
void settle(Predicate ready) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
}

TEST_F(AppWindowTest, OpensTitledWindowAtItsInnerSizeWithAMinimum) {
  ::Display* d = display_.get();
  XWindowAttributes attrs{};
  XSizeHints hints{};
  long supplied = 0;
  settle([&] {
    XSync(d, False);
    return window_title(d, window_) == "Tavimek" && XGetWindowAttributes(d, window_, &attrs) &&
           attrs.width == 1440 && attrs.height == 940 &&
           XGetWMNormalHints(d, window_, &hints, &supplied) && (hints.flags & PMinSize);
  });
  EXPECT_EQ(window_title(d, window_), "Tavimek");
  EXPECT_EQ(attrs.width, 1440);
  EXPECT_EQ(attrs.height, 940);
  ASSERT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 1180);
  EXPECT_EQ(hints.min_height, 780);
  EXPECT_FALSE(hints.flags & PMaxSize) << "no maximum size";
  EXPECT_FALSE(hints.flags & (USPosition | PPosition)) << "the system places the window";
}

TEST_F(AppWindowTest, RendersThePageAndExitsCleanlyWhenClosed) {
  ::Display* d = display_.get();
  // A blank web view is one colour; the rendered page is many. Wait for it.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  size_t colours = 0;
  while ((colours = distinct_colours(d, window_)) < 3 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_GE(colours, 3u) << "the page did not paint";

  request_close(d, window_);
  const auto status = app_.wait_for_exit(20s);
  ASSERT_TRUE(status.has_value()) << "still running after the window was closed";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0) << app_.errors();
}

// _NET_WM_ICON as the window manager reads it: width, height, then one
// ARGB cardinal per pixel (Xlib hands 32-bit items over as longs).
std::vector<unsigned long> window_icon(::Display* d, Window w) {
  const Atom icon_atom = XInternAtom(d, "_NET_WM_ICON", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> icon;
  if (XGetWindowProperty(d, w, icon_atom, 0, 1 << 16, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    icon.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return icon;
}

TEST_F(AppWindowTest, ShowsTheCompiledInIconToTheWindowManager) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GdkPixbuf) png = gdk_pixbuf_new_from_file(TAVIMEK_ICON_PNG, &error);
  ASSERT_NE(png, nullptr) << error->message;
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(png));
  const guint8* pixels = gdk_pixbuf_read_pixels(png);
  const int stride = gdk_pixbuf_get_rowstride(png);

  ::Display* d = display_.get();
  std::vector<unsigned long> icon;
  settle([&] {
    XSync(d, False);
    return (icon = window_icon(d, window_)).size() >= 2;
  });
  // One image only: the 32 x 32 one.
  ASSERT_EQ(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  int differing = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const guint8* p = pixels + y * stride + x * 4;
      const unsigned long argb = icon[2 + y * 32 + x] & 0xffffffffUL;
      const int alpha = int(argb >> 24);
      // GDK hands the window manager premultiplied channels; compare with
      // the PNG's pixel premultiplied, allowing for rounding.
      const int channels[3] = {int(argb >> 16) & 0xff, int(argb >> 8) & 0xff, int(argb) & 0xff};
      bool same = alpha == p[3];
      for (int c = 0; c < 3; ++c) {
        const int expected = (p[c] * p[3] + 127) / 255;
        same = same && std::abs(channels[c] - expected) <= 1;
      }
      if (!same) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels that differ from " << TAVIMEK_ICON_PNG;
}

// --- one instance per session --------------------------------------------
// Every start below shares the test's D-Bus session with the running app,
// as two starts from a user's launcher do.

// Top-level windows in stacking order, bottom first (no window manager runs
// on the test display, so this is the X server's own order).
std::vector<Window> stacking(::Display* d) {
  Window root_return, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> order;
  XSync(d, False);
  if (XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &count)) {
    order.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return order;
}

// The mapped top-level windows that `pid` owns.
std::vector<Window> windows_of(::Display* d, pid_t pid) {
  std::vector<Window> found;
  for (const Window w : stacking(d)) {
    XWindowAttributes attrs;
    if (window_pid(d, w) == pid && XGetWindowAttributes(d, w, &attrs) &&
        attrs.map_state == IsViewable) {
      found.push_back(w);
    }
  }
  return found;
}

bool above(::Display* d, Window upper, Window lower) {
  const std::vector<Window> order = stacking(d);
  const auto u = std::find(order.begin(), order.end(), upper);
  const auto l = std::find(order.begin(), order.end(), lower);
  return u != order.end() && l != order.end() && u > l;
}

// A window of the test's own over the whole screen, on top: what another
// application's window in front of the app is.
class CoveringWindow {
 public:
  explicit CoveringWindow(::Display* d) : display_(d) {
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1920, 1080, 0, 0, 0);
    XMapRaised(d, window_);
    XSync(d, False);
  }
  ~CoveringWindow() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  CoveringWindow(const CoveringWindow&) = delete;
  CoveringWindow& operator=(const CoveringWindow&) = delete;
  [[nodiscard]] Window get() const { return window_; }

 private:
  ::Display* display_;
  Window window_;
};

// Polls `ready` until it holds or `limit` passes; whether it held.
template <typename Predicate>
bool within(std::chrono::milliseconds limit, Predicate ready) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

constexpr const char* kHandingOver = "is already running: asking it to show its window";

void expect_clean_exit(ChildProcess& process, const char* what) {
  const auto status = process.wait_for_exit(30s);
  ASSERT_TRUE(status.has_value()) << what << " is still running: " << process.errors();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << what << ": " << process.errors();
}

TEST_F(AppWindowTest, ASecondStartBringsTheRunningWindowForwardAndEnds) {
  ::Display* d = display_.get();
  const CoveringWindow cover(d);
  ASSERT_TRUE(above(d, cover.get(), window_));

  // The debug log says when the start decides how to draw: a start that
  // only hands over makes no GL context to decide with.
  ChildProcess second(TAVIMEK_APP_PATH, {}, {"G_MESSAGES_DEBUG=tavimek-shell"});
  expect_clean_exit(second, "the second start");
  EXPECT_THAT(second.errors(), ::testing::HasSubstr(kHandingOver));
  EXPECT_THAT(second.output() + second.errors(),
              ::testing::Not(::testing::HasSubstr("rendering on the")));

  EXPECT_TRUE(within(10s, [&] { return above(d, window_, cover.get()); }))
      << "the running window was not brought forward";
  EXPECT_EQ(windows_of(d, app_.pid()), std::vector<Window>{window_}) << "one window, the same";
  EXPECT_EQ(app_.wait_for_exit(0ms), std::nullopt) << "the running app ended";
}

// The losing order: the running instance dies (killed, never giving its name
// up) while a second start waits for its answer. The second start then
// becomes the app, with a window, instead of ending with none anywhere.
TEST_F(AppWindowTest, ASecondStartWhoseRunningInstanceDiesOpensTheWindowItself) {
  ::Display* d = display_.get();
  ASSERT_EQ(kill(app_.pid(), SIGSTOP), 0);  // holds the name, answers nothing
  ChildProcess second(TAVIMEK_APP_PATH);
  ASSERT_TRUE(within(30s, [&] { return second.errors().find(kHandingOver) != std::string::npos; }))
      << second.errors();
  ASSERT_EQ(kill(app_.pid(), SIGKILL), 0);
  ASSERT_TRUE(app_.wait_for_exit(10s).has_value());

  EXPECT_NE(find_window(d, second.pid(), 30s), None) << second.errors();
  EXPECT_EQ(second.wait_for_exit(0ms), std::nullopt) << second.errors();
}

// The process that owns the app's name on the session bus, if any.
std::optional<pid_t> app_name_owner() {
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return std::nullopt;
  const auto ask = [&](const char* method, GVariant* arguments,
                       const GVariantType* type) -> GVariant* {
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", method, arguments, type,
                                       G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  };
  g_autoptr(GVariant) owner =
      ask("GetNameOwner", g_variant_new("(s)", std::string(identity::kBundleIdentifier).c_str()),
          G_VARIANT_TYPE("(s)"));
  if (owner == nullptr) return std::nullopt;
  const char* unique = nullptr;
  g_variant_get(owner, "(&s)", &unique);
  g_autoptr(GVariant) pid =
      ask("GetConnectionUnixProcessID", g_variant_new("(s)", unique), G_VARIANT_TYPE("(u)"));
  if (pid == nullptr) return std::nullopt;
  guint32 value = 0;
  g_variant_get(pid, "(u)", &value);
  return static_cast<pid_t>(value);
}

// Restart from the page inside a bundle whose Info.plist names the app: the
// new program runs in the restarted process as the one instance, so a
// later start hands over to it.
TEST(AppRelaunchTest, TheRelaunchedProgramIsTheRunningInstance) {
  namespace fs = std::filesystem;
  Display display;
  ASSERT_NE(display.get(), nullptr) << "needs an X server (run under xvfb-run)";
  char pattern[] = "/tmp/tavimek-relaunch-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  const fs::path macos = root / "Probe.app/Contents/MacOS";
  fs::create_directories(macos);
  fs::copy_file(TAVIMEK_PROBE_SHELL_PATH, macos / "probe_shell");
  fs::copy_file(TAVIMEK_APP_PATH, macos / "next-app");
  std::ofstream(root / "Probe.app/Contents/Info.plist")
      << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
      << "  <key>CFBundleExecutable</key><string>next-app</string>\n</dict></plist>\n";
  {
    ChildProcess restarting((macos / "probe_shell").string(), {},
                            {"XDG_DATA_HOME=" + (root / "data").string()}, {"--restart"});
    const fs::path exe = "/proc/" + std::to_string(restarting.pid()) + "/exe";
    ASSERT_TRUE(within(60s,
                       [&] {
                         std::error_code ec;
                         return fs::read_symlink(exe, ec) == macos / "next-app";
                       }))
        << "the restart did not exec the bundle's program: " << restarting.errors();
    // The new program has registered as the app: the name is its. (A
    // window of the pid alone could still be the old program's, which the
    // X server has not yet dropped.)
    ASSERT_TRUE(within(60s, [&] { return app_name_owner() == restarting.pid(); }))
        << "the relaunched program did not become the app: " << restarting.errors();
    const Window window = find_window(display.get(), restarting.pid(), 30s);
    ASSERT_NE(window, None) << restarting.errors();

    ChildProcess later(TAVIMEK_APP_PATH);
    expect_clean_exit(later, "a start after the relaunch");
    EXPECT_THAT(later.errors(), ::testing::HasSubstr(kHandingOver));
    EXPECT_EQ(windows_of(display.get(), restarting.pid()), std::vector<Window>{window});
  }
  fs::remove_all(root);
}

// What a session logout (SIGTERM) or Ctrl+C in a terminal (SIGINT) sends:
// the app ends the way closing its window ends it, with exit code 0.
TEST(AppSignalTest, EndsCleanlyOnTermAndInterrupt) {
  Display display;
  ASSERT_NE(display.get(), nullptr) << "needs an X server (run under xvfb-run)";
  for (const int signal_number : {SIGTERM, SIGINT}) {
    ChildProcess app(TAVIMEK_APP_PATH);
    ASSERT_NE(find_window(display.get(), app.pid(), 30s), None) << app.errors();
    ASSERT_EQ(kill(app.pid(), signal_number), 0);
    const auto status = app.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << strsignal(signal_number) << ": still running";
    EXPECT_TRUE(WIFEXITED(*status)) << strsignal(signal_number) << ": ended by the signal";
    EXPECT_EQ(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, 0) << strsignal(signal_number) << "\n"
                                                                 << app.errors();
  }
}

// Xvfb has no GPU: left to decide, the app draws in software, because GL
// would run on Mesa's llvmpipe there; asked for either path, it takes it and
// paints the page. The decision is logged at debug level.
TEST(AppRenderingTest, DecidesFromTheDisplaysGlAndFollowsTheUsersRequest) {
  Display display;
  ASSERT_NE(display.get(), nullptr) << "needs an X server (run under xvfb-run)";
  struct Case {
    const char* request;  // TAVIMEK_RENDERING's value or a whole variable; null: neither
    const char* logged;
  };
  for (const auto& c : {
           Case{nullptr, "rendering on the CPU: GL renders on the CPU here (llvmpipe"},
           Case{"software",
                "rendering on the CPU: asked for with TAVIMEK_RENDERING, window by GTK's cairo"},
           Case{"gpu", "rendering on the GPU: asked for with TAVIMEK_RENDERING"},
           // The user's own choice of GTK renderer: the page follows it,
           // and the display's GL is not asked.
           Case{"GSK_RENDERER=cairo", "rendering on the CPU: GSK_RENDERER=cairo"},
       }) {
    std::vector<std::string> set{"G_MESSAGES_DEBUG=tavimek-shell"};
    if (c.request != nullptr) {
      const std::string request = c.request;
      set.push_back(request.find('=') != std::string::npos ? request
                                                           : "TAVIMEK_RENDERING=" + request);
    }
    ChildProcess app(TAVIMEK_APP_PATH, {"TAVIMEK_RENDERING", "GSK_RENDERER"}, set);
    const Window window = find_window(display.get(), app.pid(), 30s);
    ASSERT_NE(window, None) << app.errors();
    // GL on llvmpipe is slow to the first frame on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (distinct_colours(display.get(), window) < 3 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(100ms);
    }
    EXPECT_GE(distinct_colours(display.get(), window), 3u) << "the page did not paint";
    // GLib writes debug messages to standard output.
    EXPECT_NE(app.output().find(c.logged), std::string::npos) << app.output();
    ASSERT_EQ(kill(app.pid(), SIGTERM), 0);
    const auto status = app.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, 0) << app.errors();
  }
}

TEST(AppStartFailureTest, WithoutADisplayItWritesOneLineAndExits101) {
  ChildProcess app(TAVIMEK_APP_PATH, {"DISPLAY", "WAYLAND_DISPLAY"});
  const auto status = app.wait_for_exit(20s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 101);
  EXPECT_EQ(app.errors(),
            "error while running Tavimek Desktop Shell P0: display_unavailable: cannot open the "
            "display\n");
}

// Automation options the app refuses end the start before any window, with
// one line naming why (a test harness that mistyped one sees it at once).
// The app users run refuses every one of them: automation is the
// automation build's alone.
TEST(AppStartFailureTest, RefusedAutomationOptionsWriteOneLineAndExit101) {
  namespace fs = std::filesystem;
  const std::string unavailable =
      "automation_unavailable: this executable takes no automation options (the automation build "
      "does)\n";
  const std::string own_bundle =
      fs::path(TAVIMEK_AUTOMATION_APP_PATH).parent_path().parent_path().parent_path().string();
  struct Case {
    const char* app;
    std::vector<std::string> arguments;
    std::string line;
  };
  const std::vector<Case> cases = {
      {TAVIMEK_APP_PATH, {"--automation"}, unavailable},
      {TAVIMEK_APP_PATH, {"--automation", "--automation-ca-file=/etc/hostname"}, unavailable},
      {TAVIMEK_APP_PATH, {"--automation-updater-endpoint=https://127.0.0.1/l.json"}, unavailable},
      {TAVIMEK_AUTOMATION_APP_PATH,
       {"--automation-ca-file=/etc/hostname"},
       "automation_required: automation options need --automation\n"},
      {TAVIMEK_AUTOMATION_APP_PATH,
       {"--automation", "--automation-ca-file=ca.pem"},
       "invalid_ca_file: ca.pem\n"},
      {TAVIMEK_AUTOMATION_APP_PATH,
       {"--automation", "--automation-updater-endpoint=http://127.0.0.1/latest.json"},
       "invalid_updater_endpoint: http://127.0.0.1/latest.json\n"},
      // An automation run may install over a scratch copy only, never over
      // the bundle it was started from (or a folder holding it).
      {TAVIMEK_AUTOMATION_APP_PATH,
       {"--automation", "--automation-install-bundle=" + own_bundle},
       "install_bundle_in_use: " + own_bundle + " holds or is inside the running program's " +
           own_bundle + "\n"},
      {TAVIMEK_AUTOMATION_APP_PATH,
       {"--automation",
        "--automation-install-bundle=" + fs::path(own_bundle).parent_path().string()},
       "install_bundle_in_use: " + fs::path(own_bundle).parent_path().string() +
           " holds or is inside the running program's " + own_bundle + "\n"},
  };
  for (const auto& c : cases) {
    ChildProcess app(c.app, {}, {}, c.arguments);
    const auto status = app.wait_for_exit(20s);
    ASSERT_TRUE(status.has_value()) << c.line;
    ASSERT_TRUE(WIFEXITED(*status)) << c.line;
    EXPECT_EQ(WEXITSTATUS(*status), 101) << c.line;
    EXPECT_EQ(app.errors(), c.line);
  }
}

}  // namespace
}  // namespace tavimek
