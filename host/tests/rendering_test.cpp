// The start-up choice between GPU and software rendering.
#include "shell/rendering.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavimek::shell {
namespace {

// Case is ignored but white space is not trimmed: "GPU" is a gpu request, while "gpu " falls back
// to automatic. The flag separates that fallback from a deliberate automatic, which is unset,
// empty or "auto".
TEST(RenderingRequestTest, ReadsTheVariableAndTreatsAnythingElseAsAutomatic) {
  struct Case {
    const char* value;
    RenderingRequest request;
    bool unknown;
  };
  for (const auto& c : {
           // A null value stands for the variable not being set at all, and is no more unknown
           // than an empty one.
           Case{nullptr, RenderingRequest::automatic, false},
           Case{"", RenderingRequest::automatic, false},
           Case{"auto", RenderingRequest::automatic, false},
           Case{"gpu", RenderingRequest::gpu, false},
           Case{"GPU", RenderingRequest::gpu, false},
           Case{"software", RenderingRequest::software, false},
           Case{"Software", RenderingRequest::software, false},
           Case{"cairo", RenderingRequest::automatic, true},
           Case{"gpu ", RenderingRequest::automatic, true},
       }) {
    // Starting from the opposite of the expected flag catches a call that leaves it unwritten. For
    // "gpu" it starts true and must come back false, for "cairo" it starts false and must come
    // back true.
    bool unknown = !c.unknown;
    EXPECT_EQ(rendering_request_from(c.value, &unknown), c.request)
        << (c.value ? c.value : "unset");
    EXPECT_EQ(unknown, c.unknown) << (c.value ? c.value : "unset");
  }
}

// With an automatic request and no GTK renderer named, the GL renderer's name alone decides.
TEST(RenderingDecisionTest, SoftwareOnlyWhereGlWouldRunOnTheProcessor) {
  struct Case {
    // Without a value, the display has no GL, which also means software.
    std::optional<std::string> renderer;
    Rendering expected;
  };
  // The AMD row mentions LLVM 15.0.6 just as the llvmpipe row does, yet expects gpu. Matching on
  // "LLVM" alone would therefore push a real graphics card into software rendering.
  for (const auto& c : {
           Case{"llvmpipe (LLVM 15.0.6, 256 bits)", Rendering::software},
           Case{"softpipe", Rendering::software},
           Case{"Software Rasterizer", Rendering::software},
           Case{"Mesa swrast", Rendering::software},
           Case{"Google SwiftShader", Rendering::software},
           Case{"Microsoft Basic Render Driver", Rendering::software},
           Case{std::nullopt, Rendering::software},
           Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Rendering::gpu},
           Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)",
                Rendering::gpu},
           Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", Rendering::gpu},
           Case{"Apple M2", Rendering::gpu},
       }) {
    const auto decision =
        decide_rendering(RenderingRequest::automatic, nullptr, [&] { return c.renderer; });
    EXPECT_EQ(decision.rendering, c.expected) << c.renderer.value_or("no GL");
    // A reason has to be given for either outcome, not only for falling back to software.
    EXPECT_FALSE(decision.reason.empty());
  }
}

// The page is drawn in software on either GTK renderer; GL on the processor
// puts its frames on screen sooner than cairo, which stays for displays
// without GL and for a software request, where GL is never asked for.
TEST(RenderingDecisionTest, InSoftwareTheWindowGoesThroughGlWhereTheDisplayHasIt) {
  struct Case {
    RenderingRequest request;
    // Null means the user named no GTK renderer.
    const char* users_gtk_renderer;
    std::optional<std::string> gl;
    const char* gtk_renderer;  // null: GTK's own or the user's
  };
  // The same llvmpipe display gives "gl" on automatic and "cairo" on a software request. It gives
  // null once the user has asked for the GPU or named a GTK renderer, so nothing overrides that
  // choice.
  for (const auto& c : {
           Case{RenderingRequest::automatic, nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", "gl"},
           Case{RenderingRequest::automatic, nullptr, std::nullopt, "cairo"},
           Case{RenderingRequest::software, nullptr, "llvmpipe", "cairo"},
           Case{RenderingRequest::automatic, nullptr, "Mesa Intel(R) UHD Graphics 620", nullptr},
           Case{RenderingRequest::gpu, nullptr, "llvmpipe", nullptr},
           Case{RenderingRequest::automatic, "cairo", "llvmpipe", nullptr},
           Case{RenderingRequest::automatic, "ngl", "llvmpipe", nullptr},
       }) {
    const auto decision = decide_rendering(c.request, c.users_gtk_renderer, [&] { return c.gl; });
    // EXPECT_STREQ compares the text and takes two null pointers as equal, but null and "" as
    // different. A decision that returned an empty name instead of null would fail here.
    EXPECT_STREQ(decision.gtk_renderer, c.gtk_renderer)
        << c.gl.value_or("no GL") << " " << (c.users_gtk_renderer ? c.users_gtk_renderer : "");
  }
}

// The probe answers with a software renderer, so a gpu result cannot have come from it.
TEST(RenderingDecisionTest, TheUsersRequestWinsWithoutAskingForGl) {
  bool asked = false;
  const auto probe = [&]() -> std::optional<std::string> {
    asked = true;
    return "llvmpipe";
  };
  // The cast gives the list's elements one type; a bare nullptr beside string literals would leave
  // the loop's list type undeducible.
  for (const char* gtk_renderer : {static_cast<const char*>(nullptr), "cairo", "ngl"}) {
    EXPECT_EQ(decide_rendering(RenderingRequest::gpu, gtk_renderer, probe).rendering,
              Rendering::gpu);
    EXPECT_EQ(decide_rendering(RenderingRequest::software, gtk_renderer, probe).rendering,
              Rendering::software);
  }
  // The flag is shared by all six calls, two requests for each of three GTK renderers, so one
  // probe in any of them fails the test.
  EXPECT_FALSE(asked);
}

// GSK_RENDERER is how a user keeps a crashing GL driver away from GTK; the
// probe would make a GL context on that same driver, so it is never made.
TEST(RenderingDecisionTest, AGtkRendererTheUserNamedIsFollowedWithoutAskingForGl) {
  struct Case {
    const char* gtk_renderer;
    Rendering expected;
  };
  // A name that is not recognised leads to software, the cautious side, and "cairo" is matched in
  // any case.
  for (const auto& c : {
           Case{"cairo", Rendering::software},
           Case{"Cairo", Rendering::software},
           Case{"gl", Rendering::gpu},
           Case{"ngl", Rendering::gpu},
           Case{"opengl", Rendering::gpu},
           Case{"vulkan", Rendering::gpu},
           Case{"no-such-renderer", Rendering::software},
       }) {
    // The probe would report a hardware renderer, so software for "cairo" can only come from the
    // name. In the gpu rows the result would be the same either way, and only this count shows
    // that the probe was not used.
    int asked = 0;
    const auto decision = decide_rendering(RenderingRequest::automatic, c.gtk_renderer,
                                           [&]() -> std::optional<std::string> {
                                             ++asked;
                                             return "Mesa Intel(R) UHD Graphics 620";
                                           });
    EXPECT_EQ(decision.rendering, c.expected) << c.gtk_renderer;
    EXPECT_EQ(asked, 0) << c.gtk_renderer;
  }
  // Set but empty is not a choice: the display is asked as usual.
  int asked = 0;
  EXPECT_EQ(decide_rendering(RenderingRequest::automatic, "",
                             [&]() -> std::optional<std::string> {
                               ++asked;
                               return "Mesa Intel(R) UHD Graphics 620";
                             })
                .rendering,
            Rendering::gpu);
  // Exactly one probe: an empty name must neither skip the question nor repeat it.
  EXPECT_EQ(asked, 1);
}

// The same through the start-up's own reading of the environment.
TEST(ChooseRenderingTest, WithGskRendererSetTheProbeIsNeverCalled) {
  const char* saved_rendering = g_getenv(kRenderingVariable);
  const char* saved_gtk = g_getenv(kGtkRendererVariable);
  // The values are copied before the environment changes, because a later g_setenv or g_unsetenv
  // may invalidate what g_getenv returned. After that the saved pointers only tell whether each
  // variable was set.
  const std::string rendering_before = saved_rendering != nullptr ? saved_rendering : "";
  const std::string gtk_before = saved_gtk != nullptr ? saved_gtk : "";
  // With this variable gone the request is automatic, which leaves the GTK variable as the only
  // thing that can decide.
  g_unsetenv(kRenderingVariable);
  g_setenv(kGtkRendererVariable, "cairo", TRUE);
  int asked = 0;
  const Rendering chosen = choose_rendering([&]() -> std::optional<std::string> {
    ++asked;
    return "Mesa Intel(R) UHD Graphics 620";
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(chosen, Rendering::software);
  // The user's own choice must still be in the environment for GTK to read.
  EXPECT_STREQ(g_getenv(kGtkRendererVariable), "cairo");
  // The environment belongs to the whole process, so later tests would see what is left here. This
  // variable was cleared above and needs work only if it had a value; the GTK one was set to
  // "cairo" and must be removed if it was absent before.
  if (saved_rendering != nullptr) g_setenv(kRenderingVariable, rendering_before.c_str(), TRUE);
  if (saved_gtk != nullptr) {
    g_setenv(kGtkRendererVariable, gtk_before.c_str(), TRUE);
  } else {
    g_unsetenv(kGtkRendererVariable);
  }
}

}  // namespace
}  // namespace tavimek::shell
