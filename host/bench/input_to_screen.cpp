// Input to pixels on screen, measured from outside the window: the time from
// a key, a pointer move or a click sent through XTEST to the first damage of
// the window whose pixels show a change. What a page measures of itself
// stops at its own painted frame; this goes on until the window has put the
// frame on screen, which is where the user's wait ends.
//
//   input_to_screen [--limit MS] [--quiet MS] [--settle-max MS]
//
// It reads commands on standard input, one a line, and answers each with one
// line of JSON on standard output (scripts/bench-input.mjs drives it):
//   find PID[,PID...] WAIT_MS  the largest viewable top-level window whose
//                              _NET_WM_PID is one of the PIDs; it becomes the
//                              window every later command works on
//   settle                     waits until the window shows no counted change
//                              for --quiet ms (at most --settle-max ms)
//   measure INPUT [in X Y W H] settles, takes the window's pixels, sends the
//                              input and waits (at most --limit ms) for the
//                              first damage whose pixels differ from them,
//                              counting only differences inside the given
//                              rectangle when there is one
//   send INPUT                 sends the input and settles, measuring nothing
//   quit
// INPUT is one of: key KEYSYM (pressed and released), move X Y, click X Y
// (button 1 pressed and released), shift (Shift pressed and released: changes
// nothing), still (the pointer moved to where it already is: changes nothing).
// Coordinates are window coordinates.
//
// A text caret blinks whatever the input, so a change whose differing pixels
// all fit in a column at most kCaretWidth pixels wide is the caret's and is
// not counted (nor does it keep the window from settling). A real change that
// thin would be missed; no page change this bench provokes is.
//
// Every damage is also added to a mask of the window, whose count is the
// damaged area an input caused up to its counted change: the whole window,
// or the rectangles that changed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCaretWidth = 3;

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Options {
  double limit_ms = 2000;
  double quiet_ms = 400;
  double settle_max_ms = 5000;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// What a comparison of the window's pixels against a reference found.
enum class Change { none, caret_only, counted };

class WindowWatch {
 public:
  WindowWatch(Display* display, const Options& options) : dpy_(display), options_(options) {}

  ~WindowWatch() { drop_window(); }

  bool init(std::string& error) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(dpy_, &damage_event_, &error_base)) {
      error = "the display has no DAMAGE extension";
      return false;
    }
    if (!XTestQueryExtension(dpy_, &event_base, &error_base, &major, &minor)) {
      error = "the display has no XTEST extension";
      return false;
    }
    damage_event_ += XDamageNotify;
    // The server speaks DAMAGE to a client only after it asked for the version.
    if (!XDamageQueryVersion(dpy_, &major, &minor)) {
      error = "the display's DAMAGE extension does not answer";
      return false;
    }
    pid_atom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    return true;
  }

  // The largest viewable top-level window of one of `pids`, waiting up to `wait_ms`.
  std::optional<Window> find(const std::set<long>& pids, double wait_ms) {
    const double end = now_ms() + wait_ms;
    do {
      if (auto found = largest_window_of(pids)) return found;
      XSync(dpy_, False);
      sleep_ms(50);
    } while (now_ms() < end);
    return std::nullopt;
  }

  bool attach(Window window, std::string& error) {
    drop_window();
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(dpy_, window, &attributes)) {
      error = "the window is gone";
      return false;
    }
    window_ = window;
    width_ = attributes.width;
    height_ = attributes.height;
    track_tree();
    mask_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    XSync(dpy_, False);
    return true;
  }

  int width() const { return width_; }
  int height() const { return height_; }

  // Waits until no counted change has shown for quiet_ms; returns whether it did.
  bool settle(double& waited_ms) {
    track_tree();
    const double start = now_ms();
    XImage* reference = grab({0, 0, width_, height_});
    if (!reference) return false;
    double last_change = start;
    bool settled = false;
    while (true) {
      const double now = now_ms();
      if (now - last_change >= options_.quiet_ms) {
        settled = true;
        break;
      }
      if (now - start >= options_.settle_max_ms) break;
      auto damaged =
          next_damage(std::min(last_change + options_.quiet_ms, start + options_.settle_max_ms));
      if (!damaged) continue;
      if (compare(reference, *damaged, nullptr) == Change::counted) {
        XDestroyImage(reference);
        reference = grab({0, 0, width_, height_});
        if (!reference) return false;
        last_change = now_ms();
      }
    }
    XDestroyImage(reference);
    waited_ms = now_ms() - start;
    return settled;
  }

  struct Measure {
    std::optional<double> change_ms;      // first counted change in the region
    std::optional<double> any_change_ms;  // first counted change anywhere
    std::optional<double> first_damage_ms;
    long damaged_px = 0;  // area damaged until the counted change (or the limit)
    int damage_events = 0;
    int caret_only = 0;  // damages whose only difference was the caret's
    bool settled = false;
    double settle_ms = 0;
  };

  std::optional<Measure> measure(const std::vector<std::string>& input,
                                 const std::optional<Rect>& region, std::string& error) {
    Measure m;
    m.settled = settle(m.settle_ms);
    XImage* before = grab({0, 0, width_, height_});
    if (!before) {
      error = "cannot read the window's pixels";
      return std::nullopt;
    }
    drain_damage();
    std::fill(mask_.begin(), mask_.end(), 0);
    const double start = now_ms();
    if (!send(input, error)) {
      XDestroyImage(before);
      return std::nullopt;
    }
    const double end = start + options_.limit_ms;
    while (now_ms() < end && !m.change_ms) {
      auto damaged = next_damage(end);
      if (!damaged) continue;
      const double at = now_ms() - start;
      ++m.damage_events;
      if (!m.first_damage_ms) m.first_damage_ms = at;
      add_to_mask(*damaged);
      Rect differing;
      const Change change = compare(before, *damaged, &differing);
      if (change == Change::caret_only) ++m.caret_only;
      if (change != Change::counted) continue;
      if (!m.any_change_ms) m.any_change_ms = at;
      if (!region || intersects(differing, *region)) m.change_ms = at;
    }
    XDestroyImage(before);
    m.damaged_px = static_cast<long>(std::count(mask_.begin(), mask_.end(), 1));
    return m;
  }

  bool send(const std::vector<std::string>& input, std::string& error) {
    if (input.empty()) {
      error = "no input named";
      return false;
    }
    const std::string& kind = input[0];
    if (kind == "key" && input.size() == 2) {
      const KeySym sym = XStringToKeysym(input[1].c_str());
      const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy_, sym);
      if (code == 0) {
        error = "no key for keysym " + input[1];
        return false;
      }
      XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
      XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    } else if (kind == "shift" && input.size() == 1) {
      const KeyCode code = XKeysymToKeycode(dpy_, XK_Shift_L);
      XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
      XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    } else if (kind == "still" && input.size() == 1) {
      Window root_return, child;
      int root_x = 0, root_y = 0, x = 0, y = 0;
      unsigned int buttons = 0;
      XQueryPointer(dpy_, DefaultRootWindow(dpy_), &root_return, &child, &root_x, &root_y, &x, &y,
                    &buttons);
      XTestFakeMotionEvent(dpy_, -1, root_x, root_y, CurrentTime);
    } else if ((kind == "move" || kind == "click") && input.size() == 3) {
      int x = 0, y = 0;
      if (!parse_int(input[1], x) || !parse_int(input[2], y)) {
        error = "bad coordinates";
        return false;
      }
      Window child;
      int root_x = 0, root_y = 0;
      XTranslateCoordinates(dpy_, window_, DefaultRootWindow(dpy_), x, y, &root_x, &root_y, &child);
      XTestFakeMotionEvent(dpy_, -1, root_x, root_y, CurrentTime);
      if (kind == "click") {
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
      }
    } else {
      error = "unknown input";
      return false;
    }
    XFlush(dpy_);
    return true;
  }

 private:
  static void sleep_ms(double ms) {
    timespec ts{static_cast<time_t>(ms / 1000),
                static_cast<long>(static_cast<long>(ms) % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
  }

  static bool parse_int(const std::string& text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < -100000 || value > 100000) return false;
    out = static_cast<int>(value);
    return true;
  }

  static bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }

  void drop_window() {
    for (const auto& tracked : tracked_) XDamageDestroy(dpy_, tracked.damage);
    tracked_.clear();
    window_ = 0;
  }

  // A browser may draw into a child of its top-level window, and damage to a
  // child is reported on the child alone: every window of the tree gets a
  // Damage object of its own, its rectangles moved into the top-level's
  // coordinates. Children made later are picked up before each measure.
  void track_tree() {
    std::vector<std::pair<Window, std::pair<int, int>>> pending{{window_, {0, 0}}};
    while (!pending.empty()) {
      const auto [window, offset] = pending.back();
      pending.pop_back();
      const bool known = std::any_of(tracked_.begin(), tracked_.end(),
                                     [&](const Tracked& t) { return t.window == window; });
      if (!known) {
        tracked_.push_back({window, XDamageCreate(dpy_, window, XDamageReportRawRectangles),
                            offset.first, offset.second});
      }
      Window root_return, parent;
      Window* children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(dpy_, window, &root_return, &parent, &children, &count)) continue;
      for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(dpy_, children[i], &attributes) ||
            attributes.c_class != InputOutput) {
          continue;
        }
        pending.push_back({children[i],
                           {offset.first + attributes.x + attributes.border_width,
                            offset.second + attributes.y + attributes.border_width}});
      }
      if (children) XFree(children);
    }
    XSync(dpy_, False);
  }

  std::optional<Window> largest_window_of(const std::set<long>& pids) {
    Window root_return, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root_return, &parent, &children, &count)) {
      return std::nullopt;
    }
    std::optional<Window> best;
    long best_area = 0;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(dpy_, children[i], &attributes) ||
          attributes.map_state != IsViewable) {
        continue;
      }
      const long area = static_cast<long>(attributes.width) * attributes.height;
      if (area > best_area && pids.count(pid_of(children[i]))) {
        best = children[i];
        best_area = area;
      }
    }
    if (children) XFree(children);
    return best;
  }

  long pid_of(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy_, window, pid_atom_, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && format == 32 && items == 1) {
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pid;
  }

  // The next damaged rectangle of the window (clipped to it), or nothing by `until`.
  std::optional<Rect> next_damage(double until) {
    while (true) {
      while (XPending(dpy_)) {
        XEvent event;
        XNextEvent(dpy_, &event);
        if (event.type != damage_event_) continue;
        const auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
        const auto tracked = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) {
          return t.window == notify->drawable;
        });
        if (tracked == tracked_.end()) continue;
        Rect r{notify->area.x + tracked->x, notify->area.y + tracked->y, notify->area.width,
               notify->area.height};
        const int x1 = std::max(0, r.x), y1 = std::max(0, r.y);
        const int x2 = std::min(width_, r.x + r.w), y2 = std::min(height_, r.y + r.h);
        if (x2 <= x1 || y2 <= y1) continue;
        return Rect{x1, y1, x2 - x1, y2 - y1};
      }
      const double left = until - now_ms();
      if (left <= 0) return std::nullopt;
      pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left) + 1);
    }
  }

  void drain_damage() {
    XSync(dpy_, False);
    XEvent event;
    while (XPending(dpy_)) XNextEvent(dpy_, &event);
  }

  void add_to_mask(const Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      std::fill_n(mask_.begin() + static_cast<long>(y) * width_ + r.x, r.w, 1);
    }
  }

  XImage* grab(const Rect& r) {
    return XGetImage(dpy_, window_, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
  }

  static uint32_t pixel(XImage* image, int x, int y) {
    if (image->bits_per_pixel == 32) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
      return row[x] & 0x00ffffffu;
    }
    return static_cast<uint32_t>(XGetPixel(image, x, y));
  }

  // Compares the window's pixels in `area` now with `reference` (the whole
  // window); `differing` gets the bounding box of what differs.
  Change compare(XImage* reference, const Rect& area, Rect* differing) {
    XImage* current = grab(area);
    if (!current) return Change::none;
    int min_x = area.x + area.w, min_y = area.y + area.h, max_x = -1, max_y = -1;
    for (int y = 0; y < area.h; ++y) {
      for (int x = 0; x < area.w; ++x) {
        if (pixel(current, x, y) != pixel(reference, area.x + x, area.y + y)) {
          min_x = std::min(min_x, area.x + x);
          max_x = std::max(max_x, area.x + x);
          min_y = std::min(min_y, area.y + y);
          max_y = std::max(max_y, area.y + y);
        }
      }
    }
    XDestroyImage(current);
    if (max_x < 0) return Change::none;
    if (differing) *differing = {min_x, min_y, max_x - min_x + 1, max_y - min_y + 1};
    return max_x - min_x + 1 <= kCaretWidth ? Change::caret_only : Change::counted;
  }

  Display* dpy_;
  Options options_;
  int damage_event_ = 0;
  Atom pid_atom_ = None;
  Window window_ = 0;
  struct Tracked {
    Window window;
    Damage damage;
    int x, y;  // the window's origin in the top-level's coordinates
  };
  std::vector<Tracked> tracked_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> mask_;
};

std::string json_number(const std::optional<double>& value) {
  if (!value) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *value);
  return text;
}

std::string json_error(const std::string& message) {
  std::string escaped;
  for (char c : message) {
    if (c == '"' || c == '\\') escaped += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
  }
  return "{\"ok\":false,\"error\":\"" + escaped + "\"}";
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

std::string run_command(WindowWatch& screen, const std::vector<std::string>& command) {
  const std::string& verb = command[0];
  std::string error;
  if (verb == "find" && command.size() == 3) {
    std::set<long> pids;
    std::istringstream list(command[1]);
    for (std::string pid; std::getline(list, pid, ',');) pids.insert(std::atol(pid.c_str()));
    auto window = screen.find(pids, std::atof(command[2].c_str()));
    if (!window) return json_error("no viewable window of those processes");
    if (!screen.attach(*window, error)) return json_error(error);
    return "{\"ok\":true,\"window\":" + std::to_string(*window) +
           ",\"width\":" + std::to_string(screen.width()) +
           ",\"height\":" + std::to_string(screen.height()) + "}";
  }
  if (screen.width() == 0) return json_error("no window yet: find one first");
  if (verb == "settle" && command.size() == 1) {
    double waited = 0;
    const bool settled = screen.settle(waited);
    return std::string("{\"ok\":true,\"settled\":") + (settled ? "true" : "false") +
           ",\"waitedMs\":" + json_number(waited) + "}";
  }
  if (verb == "send" && command.size() >= 2) {
    if (!screen.send({command.begin() + 1, command.end()}, error)) return json_error(error);
    double waited = 0;
    const bool settled = screen.settle(waited);
    return std::string("{\"ok\":true,\"settled\":") + (settled ? "true" : "false") + "}";
  }
  if (verb == "measure" && command.size() >= 2) {
    std::vector<std::string> input(command.begin() + 1, command.end());
    std::optional<Rect> region;
    const auto in = std::find(input.begin(), input.end(), "in");
    if (in != input.end()) {
      if (input.end() - in != 5) return json_error("a region is: in X Y W H");
      region = Rect{std::atoi(in[1].c_str()), std::atoi(in[2].c_str()), std::atoi(in[3].c_str()),
                    std::atoi(in[4].c_str())};
      input.erase(in, input.end());
    }
    auto m = screen.measure(input, region, error);
    if (!m) return json_error(error);
    return "{\"ok\":true,\"ms\":" + json_number(m->change_ms) +
           ",\"anyMs\":" + json_number(m->any_change_ms) +
           ",\"firstDamageMs\":" + json_number(m->first_damage_ms) +
           ",\"damagedPx\":" + std::to_string(m->damaged_px) +
           ",\"damageEvents\":" + std::to_string(m->damage_events) +
           ",\"caretOnly\":" + std::to_string(m->caret_only) +
           ",\"settled\":" + (m->settled ? "true" : "false") +
           ",\"settleMs\":" + json_number(m->settle_ms) + "}";
  }
  return json_error("unknown command: " + verb);
}

// A window that goes away between two requests is an answer, not a reason
// to end: Xlib's default handler would exit. The failed request's reply
// (an image, a property) comes back empty, which the callers handle.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

int usage() {
  std::fprintf(stderr, "usage: input_to_screen [--limit MS] [--quiet MS] [--settle-max MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return usage();
    const std::string name = argv[i];
    const double value = std::atof(argv[i + 1]);
    if (value <= 0) return usage();
    if (name == "--limit") {
      options.limit_ms = value;
    } else if (name == "--quiet") {
      options.quiet_ms = value;
    } else if (name == "--settle-max") {
      options.settle_max_ms = value;
    } else {
      return usage();
    }
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::cout << json_error("cannot open the display") << std::endl;
    return 1;
  }
  XSetErrorHandler(ignore_x_error);
  int status = 0;
  {
    WindowWatch screen(dpy, options);
    std::string error;
    if (!screen.init(error)) {
      std::cout << json_error(error) << std::endl;
      status = 1;
    } else {
      for (std::string line; std::getline(std::cin, line);) {
        const auto command = words(line);
        if (command.empty()) continue;
        if (command[0] == "quit") break;
        std::cout << run_command(screen, command) << std::endl;
      }
    }
  }
  XCloseDisplay(dpy);
  return status;
}
