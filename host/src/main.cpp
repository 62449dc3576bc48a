#include <span>

#include "app/run.h"

// The one place that decides whether this executable takes automation
// options (WebDriver's --automation and the test options that come with
// it): compiled once for the app users run, which refuses them, and once
// with TAVIMEK_ACCEPTS_AUTOMATION for the automation build that the
// journeys and the host's automation tests start (build/host/automation/).
// Nothing else differs between the two.
#ifdef TAVIMEK_ACCEPTS_AUTOMATION
constexpr auto kAutomation = tavimek::AutomationBuild::accepted;
#else
constexpr auto kAutomation = tavimek::AutomationBuild::refused;
#endif

int main(int argc, char** argv) {
  return tavimek::run(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0), kAutomation);
}
