#include "app/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <stdexcept>

#include "app/own_commands.h"
#include "contract/bridge_contract.h"
#include "testing/memory_keychain.h"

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

// Automation is the automation build's alone (main.cpp): run() refuses
// every automation option unless told otherwise, before anything starts.
TEST_F(RunDeathTest, TheAppUsersRunRefusesAutomationOptions) {
  for (const char* option : {"--automation", "--automation-ca-file=/etc/hostname",
                             "--automation-install-bundle=/tmp/Scratch.app"}) {
    const char* const arguments[] = {option};
    EXPECT_EXIT(run(arguments), ::testing::ExitedWithCode(101),
                "^automation_unavailable: this executable takes no automation options "
                "\\(the automation build does\\)\n$")
        << option;
  }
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

template <size_t N>
std::set<std::string> names_of(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

// The page calls the commands contract/bridge.json names (web/src/bridge/
// contract.ts, whose own test holds the page to that list). Here the list
// is held against what the composed application really registers, grants
// and handles, so a command added to the host alone, or to the contract
// alone, fails.
TEST(AppContractTest, TheHostAnswersExactlyTheContractsCommands) {
  namespace commands = contract::commands;
  shell::AppBuilder builder;
  register_services(builder);
  const AppContext context = make_app_context();
  register_context_services(builder, context);

  const std::vector<std::string> registered = builder.dispatcher().service_commands();
  std::set<std::string> expected = names_of(commands::granted::kAll);
  expected.merge(names_of(commands::ungranted::kAll));
  EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), expected);
  EXPECT_EQ(registered.size(), expected.size()) << "a command registered twice";

  std::set<std::string> granted;
  for (const shell::Grant& grant : main_window_grants()) {
    granted.insert(grant.commands.begin(), grant.commands.end());
  }
  EXPECT_EQ(granted, names_of(commands::granted::kAll));
  for (const std::string_view name : commands::ungranted::kAll) {
    EXPECT_FALSE(context.shell.permissions.allows(context.shell.window.label, std::string(name)))
        << name;
  }

  // The own handler takes the contract's own names (each answers; here with
  // "invalid_arguments", as no key is given) and no service's name.
  testing::MemoryKeychain keychain;
  const keychain::SecretStore store(keychain);
  for (const std::string_view name : commands::own::kAll) {
    const auto answer =
        handle_own_command({"main", std::string(name), shell::Json::object()}, store);
    ASSERT_TRUE(answer.has_value()) << name;
    EXPECT_EQ(answer->error().code, contract::errors::kInvalidArguments) << name;
  }
  for (const std::string& name : registered) {
    EXPECT_FALSE(handle_own_command({"main", name, shell::Json::object()}, store).has_value())
        << name;
  }
}

}  // namespace
}  // namespace tavimek
