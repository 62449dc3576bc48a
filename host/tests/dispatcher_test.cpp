#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "app/app_config.h"
#include "app/own_commands.h"
#include "app/services/updater_service.h"
#include "shell/lifecycle.h"
#include "shell/services/opener.h"
#include "shell/services/process_control.h"
#include "testing/contract_names.h"
#include "testing/memory_keychain.h"

namespace tavimek::shell {
namespace {

// Dispatches and returns the answer given during the call (every command of
// the application answers at once).
CommandResult dispatch_now(const Dispatcher& dispatcher, CommandCall call) {
  std::optional<CommandResult> answer;
  dispatcher.dispatch(call, [&](CommandResult result) { answer = std::move(result); });
  if (!answer) return Error{"test_no_answer", call.name};
  return std::move(*answer);
}

// The application's dispatcher as run() assembles it, with link opening
// recorded instead of performed and the keychain in memory.
struct AppDispatcher {
  Lifecycle lifecycle;
  std::vector<std::string> opened;
  testing::MemoryKeychain keychain;
  keychain::SecretStore store{keychain};
  Dispatcher dispatcher;

  AppDispatcher() {
    dispatcher.add_service(opener_service(
        {.open_links_from_page = true, .open = [this](const std::string& url) -> Result<void> {
           opened.push_back(url);
           return {};
         }}));
    dispatcher.add_service(process_service(lifecycle));
    dispatcher.add_service(updater_service(updater::UpdaterSettings{}));
    dispatcher.set_handler(
        [this](const CommandCall& call) { return handle_own_command(call, store); });
    dispatcher.set_permissions(PermissionTable(main_window_grants()));
  }

  CommandResult call(const std::string& name, Json args = Json::object(),
                     const std::string& window = "main") {
    return dispatch_now(dispatcher, {window, name, std::move(args)});
  }
};

std::string error_of(const CommandResult& result) {
  return result.ok() ? "(ok)" : result.error().code;
}

TEST(DispatcherTest, ProcessExitIsRefusedAndRestartIsGranted) {
  AppDispatcher app;
  EXPECT_EQ(error_of(app.call(command_names::kProcessExit, {{"code", 3}})), "command_not_allowed");
  EXPECT_EQ(app.lifecycle.exit_code(), 0);
  EXPECT_FALSE(app.lifecycle.relaunch_requested());

  const CommandResult restart = app.call(command_names::kProcessRestart);
  ASSERT_TRUE(restart.ok());
  EXPECT_TRUE(restart.value().is_null());
  EXPECT_TRUE(app.lifecycle.relaunch_requested());
}

TEST(DispatcherTest, GrantsApplyToTheMainWindowOnly) {
  AppDispatcher app;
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
    EXPECT_TRUE(result.value().is_null()) << window;
  }
  EXPECT_EQ(app.keychain.calls, (std::vector<std::string>{"find authToken", "find authToken"}));
}

struct OwnCommandCase {
  std::string name;
  Json args;
  const char* error;
};

TEST(DispatcherTest, OwnCommandsCheckArgumentsAndKeys) {
  AppDispatcher app;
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
  EXPECT_EQ(app.opened,
            (std::vector<std::string>{"https://tavimek.mx/ayuda", "mailto:ops@tavimek.mx"}));
}

TEST(DispatcherTest, UpdaterCommandsRefuseMalformedArgumentsAtOnce) {
  AppDispatcher app;
  EXPECT_EQ(error_of(app.call(command_names::kUpdaterCheck, {{"headers", {{"accept"}}}})),
            "invalid_arguments");
  EXPECT_EQ(error_of(app.call(command_names::kUpdaterInstall, {{"rid", "1"}})),
            "invalid_arguments");
  EXPECT_EQ(error_of(app.call(command_names::kUpdaterDownloadAndInstall, {{"rid", 1}})),
            "invalid_arguments");  // no channel for the progress events
}

TEST(DispatcherTest, ThrowingCommandBecomesAnError) {
  Dispatcher dispatcher;
  Service service{.name = "boom"};
  service.commands.emplace(
      "now", [](const CommandCall&) -> CommandResult { throw std::runtime_error("exploded"); });
  dispatcher.add_service(std::move(service));
  dispatcher.set_permissions(PermissionTable(std::vector<Grant>{{"main", {"plugin:boom|now"}}}));
  const CommandResult result =
      dispatch_now(dispatcher, {"main", "plugin:boom|now", Json::object()});
  EXPECT_EQ(error_of(result), "command_failed");
}

// A service with long-running commands: "later" keeps its reply for the test
// to answer, "twice" answers two times, "drop" loses its reply, "throw"
// throws after keeping a copy of it.
struct AsyncFixture {
  Dispatcher dispatcher;
  std::vector<Reply> kept;
  std::vector<CommandResult> answers;

  AsyncFixture() {
    Service service{.name = "slow"};
    service.async_commands.emplace(
        "later", [this](const CommandCall&, Reply reply) { kept.push_back(reply); });
    service.async_commands.emplace("twice", [](const CommandCall&, Reply reply) {
      reply(Json("first"));
      reply(Json("second"));
    });
    service.async_commands.emplace("drop", [](const CommandCall&, Reply) {});
    service.async_commands.emplace("throw", [this](const CommandCall&, Reply reply) {
      kept.push_back(reply);
      throw std::runtime_error("broken");
    });
    dispatcher.add_service(std::move(service));
    dispatcher.set_permissions(PermissionTable(std::vector<Grant>{
        {"main",
         {"plugin:slow|later", "plugin:slow|twice", "plugin:slow|drop", "plugin:slow|throw"}}}));
  }

  void call(const std::string& name, const std::string& window = "main") {
    dispatcher.dispatch({window, name, Json::object()},
                        [this](CommandResult result) { answers.push_back(std::move(result)); });
  }
};

TEST(DispatcherAsyncTest, AnswersWhenTheCommandRepliesAndOnlyOnce) {
  AsyncFixture fixture;
  fixture.call("plugin:slow|later");
  EXPECT_TRUE(fixture.answers.empty());
  ASSERT_EQ(fixture.kept.size(), 1u);
  fixture.kept[0](Json{{"done", true}});
  fixture.kept[0](Error{"late", ""});
  fixture.kept.clear();
  ASSERT_EQ(fixture.answers.size(), 1u);
  EXPECT_EQ(fixture.answers[0].value(), (Json{{"done", true}}));

  fixture.call("plugin:slow|twice");
  ASSERT_EQ(fixture.answers.size(), 2u);
  EXPECT_EQ(fixture.answers[1].value(), Json("first"));
}

TEST(DispatcherAsyncTest, LostOrThrownRepliesStillAnswerOnce) {
  AsyncFixture fixture;
  fixture.call("plugin:slow|drop");
  fixture.call("plugin:slow|throw");
  ASSERT_EQ(fixture.answers.size(), 2u);
  EXPECT_EQ(error_of(fixture.answers[0]), "command_failed");
  EXPECT_EQ(error_of(fixture.answers[1]), "command_failed");
  // The copy the throwing command kept can no longer answer.
  fixture.kept.at(0)(Json("late"));
  EXPECT_EQ(fixture.answers.size(), 2u);
}

TEST(DispatcherAsyncTest, GrantsApplyToLongRunningCommands) {
  AsyncFixture fixture;
  fixture.call("plugin:slow|later", "settings");
  ASSERT_EQ(fixture.answers.size(), 1u);
  EXPECT_EQ(error_of(fixture.answers[0]), "command_not_allowed");
  EXPECT_TRUE(fixture.kept.empty());
}

// The application's own handler when it answers later: it takes the names
// it knows and leaves the others to the synchronous handler and then to
// "unknown_command".
TEST(DispatcherAsyncTest, AsyncOwnHandlerTakesItsNamesAndPassesTheRest) {
  Dispatcher dispatcher;
  std::vector<Reply> kept;
  dispatcher.set_async_handler([&](const CommandCall& call, const Reply& reply) {
    if (call.name == "boom") throw std::runtime_error("broken");
    if (call.name != "slow_own") return false;
    kept.push_back(reply);
    return true;
  });
  dispatcher.set_handler([](const CommandCall& call) -> std::optional<CommandResult> {
    if (call.name != "sync_own") return std::nullopt;
    return Json("sync");
  });
  std::vector<CommandResult> answers;
  const auto call = [&](const char* name) {
    dispatcher.dispatch({"main", name, Json::object()},
                        [&](CommandResult result) { answers.push_back(std::move(result)); });
  };

  call("slow_own");
  EXPECT_TRUE(answers.empty());
  call("sync_own");
  call("nobody");
  call("boom");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].value(), Json("sync"));
  EXPECT_EQ(error_of(answers[1]), "unknown_command");
  EXPECT_EQ(error_of(answers[2]), "command_failed");

  ASSERT_EQ(kept.size(), 1u);
  kept[0](Json("late"));
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[3].value(), Json("late"));
}

TEST(ChannelArgumentTest, AcceptsOnlyWholeNumbersTheBrowserCanHold) {
  struct Case {
    Json value;
    bool ok;
  };
  const std::vector<Case> cases = {
      {Json(0), true},
      {Json(7), true},
      {Json(9007199254740991ULL), true},
      {Json(9007199254740992ULL), false},
      {Json(-1), false},
      {Json(1.5), false},
      {Json("7"), false},
      {Json(nullptr), false},
      {Json::object(), false},
  };
  for (const Case& c : cases) {
    const CommandCall call{"main", "plugin:x|y", Json{{"onEvent", c.value}}};
    const Result<ChannelId> id = channel_argument(call, "onEvent");
    EXPECT_EQ(id.ok(), c.ok) << c.value.dump();
    if (!c.ok) {
      EXPECT_EQ(id.error().code, "invalid_arguments");
    }
  }
  EXPECT_FALSE(channel_argument({"main", "plugin:x|y", Json::object()}, "onEvent").ok());
  EXPECT_FALSE(channel_argument({"main", "plugin:x|y", Json::array()}, "onEvent").ok());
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
    released_.wait();
    std::lock_guard lock(mutex_);
    return inner_.store(account, password);
  }
  keychain::KeychainAnswer remove(std::string_view account) override {
    std::lock_guard lock(mutex_);
    return inner_.remove(account);
  }
  void release() { release_.set_value(); }
  std::map<std::string, std::string> items() {
    std::lock_guard lock(mutex_);
    return inner_.items;
  }

 private:
  std::mutex mutex_;
  testing::MemoryKeychain inner_;
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
};

// Quitting waits for own commands still running (bounded), so a keychain
// write the page started just before the window closed is not cut off.
TEST(DispatcherQuitTest, WaitsForOwnCommandsUntilTheyAnswer) {
  auto keychain = std::make_shared<HeldKeychain>();
  Dispatcher dispatcher;
  dispatcher.set_async_handler(own_command_handler(keychain));
  std::atomic<bool> answered = false;
  dispatcher.dispatch(
      {"main", command_names::kSetSessionSecret, {{"key", "authToken"}, {"value", "t1"}}},
      [&](CommandResult result) { answered = result.ok(); });

  EXPECT_FALSE(dispatcher.wait_for_own_commands(std::chrono::milliseconds(50)))
      << "the write is held, so it is still running";
  keychain->release();
  EXPECT_TRUE(dispatcher.wait_for_own_commands(std::chrono::minutes(1)));
  EXPECT_TRUE(answered);
  EXPECT_EQ(keychain->items().at("authToken"), "t1");
}

TEST(DispatcherQuitTest, AnOwnCommandThatDropsItsReplyIsNoLongerWaitedFor) {
  Dispatcher dispatcher;
  std::vector<Reply> kept;
  dispatcher.set_async_handler([&](const CommandCall& call, const Reply& reply) {
    if (call.name == "not_mine") return false;
    kept.push_back(reply);
    return true;
  });
  dispatcher.dispatch({"main", "not_mine", Json::object()}, {});
  dispatcher.dispatch({"main", "lost", Json::object()}, {});
  EXPECT_FALSE(dispatcher.wait_for_own_commands(std::chrono::milliseconds(0)));
  kept.clear();
  EXPECT_TRUE(dispatcher.wait_for_own_commands(std::chrono::milliseconds(0)));
}

struct UrlCase {
  const char* url;
  bool openable;
};

TEST(OpenerTest, OpenableUrls) {
  const std::vector<UrlCase> cases = {
      {"https://tavimek.mx", true},
      {"HTTP://tavimek.mx/x?y#z", true},
      {"tel:+525512345678", true},
      {"mailto:a@b.mx", true},
      {"https:", false},
      {"https:tavimek.mx", false},
      {"javascript:alert(1)", false},
      {"file:///tmp", false},
      {"tavimek://localhost/", false},
      {"", false},
      {":x", false},
      {"https://a b", false},
      {"https://a\nb", false},
      {"mailto:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_openable_url(c.url), c.openable) << c.url;
}

}  // namespace
}  // namespace tavimek::shell
