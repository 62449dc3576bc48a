// The application's commands as its dispatcher routes them: its grants,
// its own commands over the keychain, and its services' argument checks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>

#include "app/app_config.h"
#include "app/own_commands.h"
#include "app/services/updater_service.h"
#include "shell/dispatcher.h"
#include "shell/lifecycle.h"
#include "shell/services/opener.h"
#include "shell/services/process_control.h"
#include "testing/contract_names.h"
#include "testing/dispatch_now.h"
#include "testing/memory_keychain.h"

namespace tavimek::shell {
namespace {

using tavimek::testing::dispatch_now;

// The application's dispatcher as run() assembles it, with link opening
// recorded instead of performed and the keychain in memory.
struct AppDispatcher {
  // Declaration order matters: the store is built on the keychain above it, and the dispatcher,
  // whose handlers point at the members before it, is destroyed first.
  Lifecycle lifecycle;
  std::vector<std::string> opened;
  testing::MemoryKeychain keychain;
  keychain::SecretStore store{keychain};
  Dispatcher dispatcher;

  // The handlers registered here capture `this`, so an AppDispatcher has to stay where it was
  // constructed; each test keeps one as a local and never copies or moves it.
  AppDispatcher() {
    dispatcher.add_service(opener_service(
        {.open_links_from_page = true, .open = [this](const std::string& url) -> Result<void> {
           opened.push_back(url);
           return {};
         }}));
    dispatcher.add_service(process_service(lifecycle));
    dispatcher.add_service(updater_service(updater::UpdaterSettings{}));
    dispatcher.set_async_handler(answer_at_once(
        [this](const CommandCall& call) { return handle_own_command(call, store); }));
    // The grants cover the services' commands only. The handler set just above answers without
    // consulting them, as OwnCommandsNeedNoGrant checks.
    dispatcher.set_permissions(PermissionTable(main_window_grants()));
  }

  CommandResult call(const std::string& name, Json args = Json::object(),
                     const std::string& window = "main") {
    return dispatch_now(dispatcher, {window, name, std::move(args)});
  }
};
// Success maps to "(ok)", so a call that wrongly succeeds shows up as a plain string mismatch and
// error() is not read on a result that has none.
std::string error_of(const CommandResult& result) {
  return result.ok() ? "(ok)" : result.error().code;
}
TEST(DispatcherTest, ProcessExitIsRefusedAndRestartIsGranted) {
  AppDispatcher app;
  EXPECT_EQ(error_of(app.call(command_names::kProcessExit, {{"code", 3}})), "command_not_allowed");
  // Had the refused command reached the service, the code 3 it carried would show here in place of
  // 0.
  EXPECT_EQ(app.lifecycle.exit_code(), 0);
  EXPECT_FALSE(app.lifecycle.relaunch_requested());

  const CommandResult restart = app.call(command_names::kProcessRestart);
  ASSERT_TRUE(restart.ok());
  EXPECT_TRUE(restart.value().is_null());
  EXPECT_TRUE(app.lifecycle.relaunch_requested());
}

TEST(DispatcherTest, GrantsApplyToTheMainWindowOnly) {
  AppDispatcher app;
  // The braces pass a null Json, not the default empty object. The window name alone decides this
  // refusal, since the same command succeeds from "main".
  EXPECT_EQ(error_of(app.call(command_names::kProcessRestart, {}, "other")), "command_not_allowed");
  EXPECT_FALSE(app.lifecycle.relaunch_requested());
}

TEST(DispatcherTest, UnknownNamesAreUnknownCommands) {
  AppDispatcher app;
  for (const char* name :
       {"tavimek_list_session_secrets", "plugin:process|fork", "plugin:nothing|here",
        "plugin:process", "plugin:", "TAVIMEK_GET_SESSION_SECRET"}) {
    const CommandResult result = app.call(name, {{"key", "authToken"}});
    EXPECT_EQ(error_of(result), "unknown_command") << name;
    // The detail repeats the name exactly as the page sent it, capitals and stray separators
    // included.
    EXPECT_EQ(result.error().detail, name);
  }
}

TEST(DispatcherTest, OwnCommandsNeedNoGrant) {
  AppDispatcher app;
  // The own handler answers whichever window asks.
  for (const char* window : {"main", "other"}) {
    const CommandResult result =
        app.call(command_names::kGetSessionSecret, {{"key", "authToken"}}, window);
    ASSERT_TRUE(result.ok()) << window;
    // The keychain is empty, so its kNotFound arrives as a successful null, not as an error.
    EXPECT_TRUE(result.value().is_null()) << window;
  }
  // One find per window: a missing item is looked up again on the next read, not remembered.
  EXPECT_EQ(app.keychain.calls, (std::vector<std::string>{"find authToken", "find authToken"}));
}

struct OwnCommandCase {
  std::string name;
  Json args;
  const char* error;
};

TEST(DispatcherTest, OwnCommandsCheckArgumentsAndKeys) {
  AppDispatcher app;
  // The first three cases fail on shape: no key, a key that is a number, a write without a value.
  // The last three are well formed but name a key outside the allowed set, which is matched
  // exactly: a capital "A" or a trailing space is enough to be refused.
  const std::vector<OwnCommandCase> cases = {
      {command_names::kGetSessionSecret, Json::object(), "invalid_arguments"},
      {command_names::kGetSessionSecret, {{"key", 7}}, "invalid_arguments"},
      {command_names::kSetSessionSecret, {{"key", "authToken"}}, "invalid_arguments"},
      {command_names::kGetSessionSecret, {{"key", "AuthToken"}}, "session_secret_key_not_allowed"},
      {command_names::kDeleteSessionSecret,
       {{"key", "authToken "}},
       "session_secret_key_not_allowed"},
      {command_names::kSetSessionSecret,
       {{"key", "password"}, {"value", "x"}},
       "session_secret_key_not_allowed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(app.call(c.name, c.args)), c.error) << c.name << " " << c.args.dump();
  }
}

TEST(DispatcherTest, OpenUrlOpensOnlyWebMailAndPhoneAddresses) {
  AppDispatcher app;
  EXPECT_TRUE(app.call(command_names::kOpenUrl, {{"url", "https://tavimek.mx/ayuda"}}).ok());
  EXPECT_TRUE(app.call(command_names::kOpenUrl, {{"url", "mailto:ops@tavimek.mx"}}).ok());
  EXPECT_EQ(error_of(app.call(command_names::kOpenUrl, {{"url", "file:///etc/passwd"}})),
            "url_not_allowed");
  EXPECT_EQ(error_of(app.call(command_names::kOpenUrl, {{"url", 42}})), "invalid_arguments");
  // Comparing the whole list also proves that neither the file address nor the number reached the
  // open callback.
  EXPECT_EQ(app.opened,
            (std::vector<std::string>{"https://tavimek.mx/ayuda", "mailto:ops@tavimek.mx"}));
}

TEST(DispatcherTest, UpdaterCommandsRefuseMalformedArgumentsAtOnce) {
  AppDispatcher app;
  // A header name with no value beside it.
  EXPECT_EQ(error_of(app.call(command_names::kUpdaterCheck, {{"headers", {{"accept"}}}})),
            "invalid_arguments");
  // The rid must be a number; the text "1" is not converted.
  EXPECT_EQ(error_of(app.call(command_names::kUpdaterInstall, {{"rid", "1"}})),
            "invalid_arguments");
  EXPECT_EQ(error_of(app.call(command_names::kUpdaterDownloadAndInstall, {{"rid", 1}})),
            "invalid_arguments");  // no channel for the progress events
}
// A keychain whose writes wait until the test lets them through: a Secret
// Service that is slow to answer while the user quits.
class HeldKeychain final : public keychain::KeychainBackend {
 public:
  keychain::KeychainAnswer find(std::string_view account) override {
    std::lock_guard lock(mutex_);
    return inner_.find(account);
  }
  keychain::KeychainAnswer store(std::string_view account, std::string_view password) override {
    // The wait comes before the lock. Waiting with the mutex held would block find, remove and
    // items() until the release.
    released_.wait();
    std::lock_guard lock(mutex_);
    return inner_.store(account, password);
  }
  keychain::KeychainAnswer remove(std::string_view account) override {
    std::lock_guard lock(mutex_);
    return inner_.remove(account);
  }
  // May be called once per keychain, because a promise throws on a second set_value. Until then
  // every store call stays blocked.
  void release() { release_.set_value(); }
  // Returns a copy made under the lock, so the test can inspect it while another thread writes.
  std::map<std::string, std::string> items() {
    std::lock_guard lock(mutex_);
    return inner_.items;
  }

 private:
  // Guards inner_, which has no locking of its own.
  std::mutex mutex_;
  testing::MemoryKeychain inner_;
  std::promise<void> release_;
  // Must follow release_, which its initializer uses. Being shared, it lets several store calls
  // wait on the one release, and later ones pass straight through.
  std::shared_future<void> released_ = release_.get_future().share();
};

// Quitting waits for own commands still running (bounded), so a keychain
// write the page started just before the window closed is not cut off.
TEST(DispatcherQuitTest, WaitsForOwnCommandsUntilTheyAnswer) {
  auto keychain = std::make_shared<HeldKeychain>();
  Dispatcher dispatcher;
  dispatcher.set_async_handler(own_command_handler(keychain));
  // Atomic because the answer is set on another thread: this one has to get past dispatch to
  // release the write.
  std::atomic<bool> answered = false;
  dispatcher.dispatch(
      {"main", command_names::kSetSessionSecret, {{"key", "authToken"}, {"value", "t1"}}},
      [&](CommandResult result) { answered = result.ok(); });

  // The write cannot finish before release(), so a slow machine cannot change this result; the 50
  // ms only set how long the test waits.
  EXPECT_FALSE(dispatcher.wait_for_own_commands(std::chrono::milliseconds(50)))
      << "the write is held, so it is still running";
  keychain->release();
  // The minute is a ceiling for slow machines; the wait ends once the command has answered.
  EXPECT_TRUE(dispatcher.wait_for_own_commands(std::chrono::minutes(1)));
  // Checked straight after the wait, so the wait has to cover the callback too, not just the
  // keychain write.
  EXPECT_TRUE(answered);
  EXPECT_EQ(keychain->items().at("authToken"), "t1");
}
}  // namespace
}  // namespace tavimek::shell
