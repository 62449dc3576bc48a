// How the window and its page are drawn: on the GPU (GTK's GL renderer and
// WebKit's own acceleration policy) or in software (GTK's cairo renderer and
// WebKit's policy "never").
//
// Software is right only where GL itself would run on the CPU: on Mesa's
// llvmpipe, WebKit's GL compositing costs a slower first frame and about
// 120 MB more resident memory than drawing the page in software, while a
// real GPU makes scrolling, transitions and large repaints cheaper. The
// software page is then put on screen by GTK's GL renderer where the
// display has GL at all (on llvmpipe it puts a frame up sooner than cairo
// does) and by its cairo renderer where it has none. So the
// choice is made at start-up from the GL renderer the display offers, unless
// the user says otherwise: with TAVIMEK_RENDERING ("gpu", "software" or
// "auto"), or by naming GTK's renderer in GSK_RENDERER. The latter is the
// usual way out of a GL driver that crashes, so the display's GL is then
// not even asked for its name (the probe makes a GL context, which is what
// crashes); the page follows the window: "cairo" draws it in software,
// GTK's GPU renderers ("gl", "ngl", "opengl", "vulkan") on the GPU, and a
// name GTK may not know in software, the choice that runs everywhere. The
// decision and its reason are logged at debug level
// (G_MESSAGES_DEBUG=tavimek-shell).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavimek::shell {

enum class Rendering { gpu, software };
enum class RenderingRequest { automatic, gpu, software };

inline constexpr const char* kRenderingVariable = "TAVIMEK_RENDERING";

// The user's request in TAVIMEK_RENDERING (case-insensitive); unset, empty,
// "auto" or anything unknown is automatic (`unknown` is set for the last).
[[nodiscard]] RenderingRequest rendering_request_from(const char* value, bool* unknown = nullptr);

// True for a GL renderer that rasterises on the CPU: Mesa's llvmpipe,
// softpipe and swrast, Microsoft's WARP ("Basic Render Driver") and
// SwiftShader.
[[nodiscard]] bool is_software_rasteriser(std::string_view gl_renderer);

struct RenderingDecision {
  Rendering rendering = Rendering::software;
  std::string reason;
  // The GTK renderer the host names for its own process, or null to leave
  // GTK's own choice (on the GPU) or the one the user named in GSK_RENDERER.
  const char* gtk_renderer = nullptr;
};

using GlRendererProbe = std::function<std::optional<std::string>()>;

inline constexpr const char* kGtkRendererVariable = "GSK_RENDERER";

// The choice for `request` and the user's GSK_RENDERER (null or empty: not
// set); only an automatic request without GSK_RENDERER asks `gl_renderer`
// for the display's GL renderer string (nullopt: no usable GL at all).
[[nodiscard]] RenderingDecision decide_rendering(RenderingRequest request, const char* gtk_renderer,
                                                 const GlRendererProbe& gl_renderer);

// The GL renderer string of the default display's GL, or nullopt when GL
// cannot be used there (no context, or one that would not become current).
// GTK must be initialised.
[[nodiscard]] std::optional<std::string> display_gl_renderer();

// Reads TAVIMEK_RENDERING and GSK_RENDERER, decides (asking `gl_renderer`
// only when neither settles it), and sets GTK's renderer for this process
// (before its first window); in software it also turns overlay scrollbars,
// the caret's blinking and animations off for this process. GTK must be
// initialised.
[[nodiscard]] Rendering choose_rendering(const GlRendererProbe& gl_renderer = display_gl_renderer);

}  // namespace tavimek::shell
