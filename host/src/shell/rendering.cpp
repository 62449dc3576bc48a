#define G_LOG_DOMAIN "tavimek-shell"

#include "shell/rendering.h"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/process.h"

namespace tavimek::shell {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

RenderingRequest rendering_request_from(const char* value, bool* unknown) {
  if (unknown != nullptr) *unknown = false;
  if (value == nullptr) return RenderingRequest::automatic;
  const std::string request = lower(value);
  if (request == "gpu") return RenderingRequest::gpu;
  if (request == "software") return RenderingRequest::software;
  if (!request.empty() && request != "auto" && unknown != nullptr) *unknown = true;
  return RenderingRequest::automatic;
}

bool is_software_rasteriser(std::string_view gl_renderer) {
  static constexpr std::array kSoftware{
      "llvmpipe",   "softpipe", "swrast", "software rasterizer", "basic render driver",
      "swiftshader"};
  const std::string renderer = lower(gl_renderer);
  return std::ranges::any_of(
      kSoftware, [&](const char* name) { return renderer.find(name) != std::string::npos; });
}

RenderingDecision decide_rendering(RenderingRequest request, const char* gtk_renderer,
                                   const GlRendererProbe& gl_renderer) {
  switch (request) {
    case RenderingRequest::gpu:
      return {Rendering::gpu, "asked for with TAVIMEK_RENDERING"};
    case RenderingRequest::software:
      // The display's GL is not asked: cairo runs on any display.
      return {Rendering::software, "asked for with TAVIMEK_RENDERING", "cairo"};
    case RenderingRequest::automatic:
      break;
  }
  // The user named GTK's renderer, most often to keep a crashing GL driver
  // away: the GL probe would make a context on that driver, so it is not
  // called, and the page is drawn the way the window is. A name GTK may not
  // know gets software, which runs on any display.
  if (gtk_renderer != nullptr && *gtk_renderer != '\0') {
    static constexpr std::array kGpuRenderers{"gl", "ngl", "opengl", "vulkan"};
    const std::string name = lower(gtk_renderer);
    const std::string reason = std::string("GSK_RENDERER=") + gtk_renderer;
    if (std::ranges::find(kGpuRenderers, name) != kGpuRenderers.end()) {
      return {Rendering::gpu, reason};
    }
    return {Rendering::software, reason};
  }
  const auto renderer = gl_renderer ? gl_renderer() : std::nullopt;
  if (!renderer) return {Rendering::software, "no GL on this display", "cairo"};
  // The page is drawn in software either way; of GTK's two ways to put it
  // on screen, GL on the processor shows a key, a click or a hover sooner
  // than cairo, which fills a new shared-memory image of the whole window
  // for every frame.
  if (is_software_rasteriser(*renderer)) {
    return {Rendering::software, "GL renders on the CPU here (" + *renderer + ")", "gl"};
  }
  return {Rendering::gpu, "GL renderer " + *renderer};
}

std::optional<std::string> display_gl_renderer() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  g_autoptr(GError) error = nullptr;
  g_autoptr(GdkGLContext) context = gdk_display_create_gl_context(display, &error);
  if (context == nullptr || !gdk_gl_context_realize(context, &error)) {
    g_debug("no GL context: %s", error != nullptr ? error->message : "unknown reason");
    return std::nullopt;
  }
  gdk_gl_context_make_current(context);
  // A context that did not become current would answer for whatever GL
  // state this thread had, or crash: unknown, which decides software.
  if (gdk_gl_context_get_current() != context) {
    g_debug("the GL context did not become current");
    gdk_gl_context_clear_current();
    return std::nullopt;
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::optional<std::string> renderer;
  if (name != nullptr) renderer = name;
  gdk_gl_context_clear_current();
  return renderer;
}

Rendering choose_rendering(const GlRendererProbe& gl_renderer) {
  bool unknown = false;
  const char* asked = g_getenv(kRenderingVariable);
  const auto request = rendering_request_from(asked, &unknown);
  if (unknown)
    g_warning("%s=%s is not gpu, software or auto: deciding as auto", kRenderingVariable, asked);
  const char* gtk_renderer = g_getenv(kGtkRendererVariable);
  const auto decision = decide_rendering(request, gtk_renderer, gl_renderer);
  g_debug("rendering on the %s: %s%s%s", decision.rendering == Rendering::gpu ? "GPU" : "CPU",
          decision.reason.c_str(), decision.gtk_renderer != nullptr ? ", window by GTK's " : "",
          decision.gtk_renderer != nullptr ? decision.gtk_renderer : "");
  // GTK reads its renderer's name when it makes the first window's renderer;
  // a renderer the user named for GTK stays theirs.
  if (decision.gtk_renderer != nullptr && (gtk_renderer == nullptr || *gtk_renderer == '\0')) {
    platform::set_own_environment(kGtkRendererVariable, decision.gtk_renderer);
  }
  // Drawn on the processor, every frame the page makes redraws the whole
  // window (~65 ms on a 2-core machine): GTK cannot be told which part of
  // the web view's picture changed, so it puts all of it on screen again.
  // Frames that carry nothing to read are kept away, for this process only:
  //   - overlay scrollbars fade in after every pointer move over a scrolling
  //     area and out again a second later, one frame after another, and keys
  //     typed meanwhile wait behind them (100 ms a key for a second or two
  //     after each mouse move, against 7 ms otherwise); classic ones stay
  //     still;
  //   - a blinking text caret is two such frames a second while a field has
  //     the focus, and a key that lands behind one waits for it; a steady
  //     caret is as easy to find;
  //   - without animations the page's view reports that less motion is
  //     wanted (prefers-reduced-motion), so hover fades show their end at
  //     once instead of over several whole-window frames.
  GtkSettings* settings = gtk_settings_get_default();
  if (decision.rendering == Rendering::software && settings != nullptr) {
    g_object_set(settings, "gtk-overlay-scrolling", FALSE, "gtk-cursor-blink", FALSE,
                 "gtk-enable-animations", FALSE, nullptr);
  }
  return decision.rendering;
}

}  // namespace tavimek::shell
