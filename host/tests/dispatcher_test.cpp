/*
 * Follows a command through the dispatcher, from the permission check to its single answer.
 * Service commands go by "plugin:service|command" and need a grant for the calling window; other
 * names go to the application's own handler. A command may answer at once or keep its Reply for
 * later, and a lost reply or an exception still becomes an error answer. Further tests cover
 * channel ids, waiting for own commands at quit, and the URLs the opener accepts.
 */
#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "shell/services/opener.h"
#include "testing/dispatch_now.h"

namespace tavimek::shell {
namespace {

using tavimek::testing::dispatch_now;

// A success gets a text of its own, so a wrong outcome fails the comparison without error() being
// called on a result that has none.
std::string error_of(const CommandResult& result) {
  return result.ok() ? "(ok)" : result.error().code;
}
TEST(DispatcherTest, ThrowingCommandBecomesAnError) {
  Dispatcher dispatcher;
  Service service{.name = "boom"};
  // The return type is written out because a lambda that only throws would be deduced as returning
  // void.
  service.commands.emplace(
      "now", [](const CommandCall&) -> CommandResult { throw std::runtime_error("exploded"); });
  dispatcher.add_service(std::move(service));
  // Without this grant the call would be refused before the command could throw.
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
  // Copies of a Reply share one answer: once it is used up, the copies kept here have no further
  // effect.
  std::vector<Reply> kept;
  // Grows over a whole test, so the index of an answer counts from the first call made.
  std::vector<CommandResult> answers;

  // The commands capture `this`, so the fixture must stay where it was built and not be copied or
  // moved.
  AsyncFixture() {
    Service service{.name = "slow"};
    service.async_commands.emplace(
        "later", [this](const CommandCall&, Reply reply) { kept.push_back(reply); });
    service.async_commands.emplace("twice", [](const CommandCall&, Reply reply) {
      reply(Json("first"));
      reply(Json("second"));
    });
    // The reply is destroyed when the command returns, and that alone has to produce an answer.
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

  // The window can be chosen so that a test can call from one that holds no grants.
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
  // The first answer stands; this second one is ignored.
  fixture.kept[0](Error{"late", ""});
  // Releasing the copy after it has answered must not count as a lost reply, so the number of
  // answers stays at one.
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
  // An empty list shows that the refusal came before the command ran.
  EXPECT_TRUE(fixture.kept.empty());
}

// The application's own handler: it takes the names it knows, answering
// now or later, and leaves the others to "unknown_command".
TEST(DispatcherAsyncTest, AsyncOwnHandlerTakesItsNamesAndPassesTheRest) {
  // No permissions are set here, yet the handler is reached: its names have no "plugin:" prefix.
  Dispatcher dispatcher;
  std::vector<Reply> kept;
  // Adapts a handler that returns its result directly. A value is sent through the reply and the
  // name counts as taken; nullopt means the name is passed on, which ends in "unknown_command".
  const AsyncCommandHandler at_once =
      answer_at_once([](const CommandCall& call) -> std::optional<CommandResult> {
        if (call.name != "sync_own") return std::nullopt;
        return Json("sync");
      });
  dispatcher.set_async_handler([&](const CommandCall& call, const Reply& reply) {
    if (call.name == "boom") throw std::runtime_error("broken");
    if (call.name != "slow_own") return at_once(call, reply);
    kept.push_back(reply);
    return true;
  });
  std::vector<CommandResult> answers;
  const auto call = [&](const char* name) {
    dispatcher.dispatch({"main", name, Json::object()},
                        [&](CommandResult result) { answers.push_back(std::move(result)); });
  };

  call("slow_own");
  EXPECT_TRUE(answers.empty());
  // These three are answered while "slow_own" is still open, so its late answer lands at index 3
  // although it was called first.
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
  // The upper bound is 2^53 - 1, the largest integer a JavaScript number holds exactly along with
  // its neighbours. 9007199254740991 passes and the next number fails. The string "7" is refused
  // and not converted.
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
  // A missing argument, or arguments that are no object at all, must give an error and not an
  // exception.
  EXPECT_FALSE(channel_argument({"main", "plugin:x|y", Json::object()}, "onEvent").ok());
  EXPECT_FALSE(channel_argument({"main", "plugin:x|y", Json::array()}, "onEvent").ok());
}
TEST(DispatcherQuitTest, AnOwnCommandThatDropsItsReplyIsNoLongerWaitedFor) {
  Dispatcher dispatcher;
  std::vector<Reply> kept;
  dispatcher.set_async_handler([&](const CommandCall& call, const Reply& reply) {
    if (call.name == "not_mine") return false;
    kept.push_back(reply);
    return true;
  });
  // The handler declines this name, so it must not be counted among the commands waited for.
  dispatcher.dispatch({"main", "not_mine", Json::object()}, {});
  dispatcher.dispatch({"main", "lost", Json::object()}, {});
  // With a timeout of zero this reports the present state without waiting: "lost" was taken and
  // its reply is still held.
  EXPECT_FALSE(dispatcher.wait_for_own_commands(std::chrono::milliseconds(0)));
  // Destroys the last copy of the reply, which ends the command even though it was never answered.
  kept.clear();
  EXPECT_TRUE(dispatcher.wait_for_own_commands(std::chrono::milliseconds(0)));
}

struct UrlCase {
  const char* url;
  bool openable;
};

TEST(OpenerTest, OpenableUrls) {
  // The scheme is compared without regard to case and must be a web, phone or mail one. Web
  // addresses need "//" after the colon, so "https:tavimek.mx" fails; "mailto:" fails because
  // nothing follows it; a space or line feed inside the text fails too.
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
