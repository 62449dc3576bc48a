// The start-up choice between GPU and software rendering.
#include "shell/rendering.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavimek::shell {
namespace {

TEST(RenderingRequestTest, ReadsTheVariableAndTreatsAnythingElseAsAutomatic) {
  struct Case {
    const char* value;
    RenderingRequest request;
    bool unknown;
  };
  for (const auto& c : {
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
    bool unknown = !c.unknown;
    EXPECT_EQ(rendering_request_from(c.value, &unknown), c.request)
        << (c.value ? c.value : "unset");
    EXPECT_EQ(unknown, c.unknown) << (c.value ? c.value : "unset");
  }
}

TEST(RenderingDecisionTest, SoftwareOnlyWhereGlWouldRunOnTheProcessor) {
  struct Case {
    std::optional<std::string> renderer;
    Rendering expected;
  };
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
    const auto decision = decide_rendering(RenderingRequest::automatic, [&] { return c.renderer; });
    EXPECT_EQ(decision.rendering, c.expected) << c.renderer.value_or("no GL");
    EXPECT_FALSE(decision.reason.empty());
  }
}

TEST(RenderingDecisionTest, TheUsersRequestWinsWithoutAskingForGl) {
  bool asked = false;
  const auto probe = [&]() -> std::optional<std::string> {
    asked = true;
    return "llvmpipe";
  };
  EXPECT_EQ(decide_rendering(RenderingRequest::gpu, probe).rendering, Rendering::gpu);
  EXPECT_EQ(decide_rendering(RenderingRequest::software, probe).rendering, Rendering::software);
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace tavimek::shell
