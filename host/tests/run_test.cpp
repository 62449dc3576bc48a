#include "app/run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

namespace tavimek {
namespace {

// A failed start prints exactly one line and exits with 101; death tests run
// run_with() in a child process and check its standard error and status.
// "threadsafe" re-executes the test binary for each death test, since GLib
// may already have started threads in this one.
class RunDeathTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(RunDeathTest, ContextThreadThatCannotStartEndsTheStart) {
  StartupHooks hooks;
  hooks.start_thread = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
    return EAGAIN;
  };
  EXPECT_EXIT(run_with(hooks), ::testing::ExitedWithCode(101),
              "^unable to create thread with 8MiB stack: Resource temporarily unavailable\n$");
}

TEST_F(RunDeathTest, FailingContextCreationWritesOneLine) {
  StartupHooks hooks;
  hooks.make_context = []() -> AppContext { throw std::runtime_error("bad\nconfiguration"); };
  EXPECT_EXIT(run_with(hooks), ::testing::ExitedWithCode(101),
              "^the generated context failed during its creation: bad configuration\n$");
}

TEST_F(RunDeathTest, ContextIsBuiltOnAThreadWithAnEightMebibyteStack) {
  StartupHooks hooks;
  hooks.start_thread = [](pthread_t* thread, const pthread_attr_t* attr, void* (*fn)(void*),
                          void* arg) {
    size_t stack = 0;
    pthread_attr_getstacksize(attr, &stack);
    if (stack != 8u * 1024 * 1024) return EINVAL;
    return pthread_create(thread, attr, fn, arg);
  };
  // With a good thread the context builds, and the start only fails later
  // because this test has no display.
  hooks.make_context = []() -> AppContext { throw std::runtime_error("reached"); };
  EXPECT_EXIT(run_with(hooks), ::testing::ExitedWithCode(101), "creation: reached\n$");
}

// A grant that names no registered command lets the page call something
// that only ever answers "unknown_command": the grants and the services are
// written in different places, so they are checked against each other here,
// over what run() itself registers.
TEST(AppGrantsTest, EveryGrantedCommandIsRegistered) {
  shell::AppBuilder builder;
  register_services(builder);
  const AppContext context = make_app_context();
  register_context_services(builder, context);
  const std::vector<shell::Grant> grants = main_window_grants();
  ASSERT_FALSE(grants.empty());
  for (const shell::Grant& grant : grants) {
    EXPECT_EQ(grant.window_label, context.shell.window.label);
    for (const std::string& command : grant.commands) {
      EXPECT_TRUE(builder.dispatcher().has_service_command(command)) << command;
      EXPECT_TRUE(context.shell.permissions.allows(grant.window_label, command)) << command;
    }
  }
}

}  // namespace
}  // namespace tavimek
