/*
 * Sends reveal_item_in_dir through the dispatcher and the opener service to a file manager faked
 * on a private session bus, then checks the URI that arrived or the error code that came back. The
 * bus serves the whole suite, while the temporary folder, the registered object and the owned name
 * belong to one test. A test that needs a file manager calls start_file_manager() before reveal().
 * The fake lives in this same process, so the loop inside reveal() both delivers the incoming
 * D-Bus call, which fills shown_, and waits for the answer.
 */
#include "platform/file_manager.h"

#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "shell/dispatcher.h"
#include "shell/services/opener.h"
#include "testing/contract_names.h"
#include "testing/matchers.h"

namespace tavimek {
namespace {

namespace fs = std::filesystem;
using testing::HasCode;
using ::testing::IsEmpty;
using testing::IsOk;
using ::testing::Not;

constexpr const char* kName = "org.freedesktop.FileManager1";

// GLib checks an incoming call against this description before the handler runs, so the argument
// types must agree with the format string that unpacks them.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="uris" direction="in"/>
      <arg type="s" name="startup_id" direction="in"/>
    </method>
  </interface>
</node>)";

// A private session bus (GLib's test bus: a real dbus-daemon) for the whole
// suite, since GLib keeps one session connection per process.
class FileManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    // This points DBUS_SESSION_BUS_ADDRESS at the private daemon, so it must come before the first
    // g_bus_get_sync of the process.
    g_test_dbus_up(bus_);
  }
  static void TearDownTestSuite() {
    // Stopped, not torn down: GLib's session connection lives to the end.
    g_test_dbus_stop(bus_);
    g_clear_object(&bus_);
  }

  void SetUp() override {
    // The process id keeps parallel runs apart, and the test name keeps the tests of one run
    // apart.
    root_ = fs::temp_directory_path() /
            ("reveal-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_);
    connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(connection_, nullptr);
  }

  void TearDown() override {
    // An id of 0 means nothing was registered or owned, as in a test that never starts the file
    // manager. The connection is shared by later tests, so whatever was put on it has to be
    // withdrawn here.
    if (registration_ != 0) g_dbus_connection_unregister_object(connection_, registration_);
    if (owner_ != 0) g_bus_unown_name(owner_);
    g_clear_object(&connection_);
    fs::remove_all(root_);
  }

  // A file manager on the bus that records what it is asked to show.
  void start_file_manager() {
    g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable = {
        .method_call =
            [](GDBusConnection*, const char*, const char*, const char*, const char*,
               GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user_data) {
              auto* shown = static_cast<std::vector<std::string>*>(user_data);
              // The format allocates the array but borrows its strings from parameters, so only
              // the array is freed and push_back makes the copies that outlive the call.
              g_autofree const char** uris = nullptr;
              const char* startup_id = nullptr;
              g_variant_get(parameters, "(^a&s&s)", &uris, &startup_id);
              for (const char** uri = uris; *uri != nullptr; ++uri) shown->push_back(*uri);
              // ShowItems has no output arguments, hence the empty reply; without a reply the
              // caller would wait until its timeout.
              g_dbus_method_invocation_return_value(invocation, nullptr);
            },
        .get_property = nullptr,
        .set_property = nullptr,
        .padding = {}};
    registration_ =
        g_dbus_connection_register_object(connection_, "/org/freedesktop/FileManager1",
                                          node->interfaces[0], &vtable, &shown_, nullptr, nullptr);
    ASSERT_NE(registration_, 0u);
    bool owned = false;
    // The object is registered before the name is requested, so whoever sees the name owned also
    // finds the object. The callback writes to a local variable, and the loop below keeps that
    // variable alive until it has run.
    owner_ = g_bus_own_name_on_connection(
        connection_, kName, G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const char*, gpointer owned) { *static_cast<bool*>(owned) = true; },
        nullptr, &owned, nullptr);
    while (!owned) g_main_context_iteration(nullptr, TRUE);
  }

  // reveal_item_in_dir through the opener service as the page calls it,
  // answered on this (main) thread's loop.
  shell::CommandResult reveal(const shell::Json& args) {
    shell::Dispatcher dispatcher;
    dispatcher.add_service(shell::opener_service({}));
    dispatcher.set_permissions(shell::PermissionTable(main_window_grants()));
    // The callback may run inside dispatch() or later from the loop; the optional covers both, and
    // waiting for it keeps the captured reference valid.
    std::optional<shell::CommandResult> answer;
    dispatcher.dispatch({"main", command_names::kRevealItemInDir, args, {}},
                        [&](shell::CommandResult result) { answer = std::move(result); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return std::move(*answer);
  }

  static GTestDBus* bus_;
  fs::path root_;
  GDBusConnection* connection_ = nullptr;
  guint registration_ = 0;
  guint owner_ = 0;
  std::vector<std::string> shown_;
};

GTestDBus* FileManagerTest::bus_ = nullptr;

TEST_F(FileManagerTest, ShowsTheItemByItsFileUri) {
  start_file_manager();
  // Spaces, a non-ASCII letter and '#' need escaping in a URI; a bare '#' would start a fragment
  // and cut the name short.
  const fs::path item = root_ / "informe de marzo ñ#1.pdf";
  std::ofstream(item) << "x";
  const shell::CommandResult result = reveal({{"path", item.string()}});
  ASSERT_THAT(result, IsOk());
  EXPECT_EQ(result.value(), nullptr);
  g_autofree char* uri = g_filename_to_uri(item.c_str(), nullptr, nullptr);
  EXPECT_EQ(shown_, std::vector<std::string>{uri});
}

TEST_F(FileManagerTest, RefusesWhatItCannotShow) {
  // The file manager is running here, so an empty shown_ at the end means the refusals came before
  // any request reached it.
  start_file_manager();
  struct Case {
    shell::Json args;
    const char* code;
  };
  const std::vector<Case> cases = {
      {{{"path", (root_ / "absent.pdf").string()}}, "path_not_found"},
      {{{"path", "relative/informe.pdf"}}, "path_not_absolute"},
      {{{"path", ""}}, "path_not_absolute"},
      {{{"path", 42}}, "invalid_arguments"},
      {shell::Json::object(), "invalid_arguments"},
  };
  for (const Case& c : cases) EXPECT_THAT(reveal(c.args), HasCode(c.code)) << c.args.dump();
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FileManagerTest, SaysSoWhenNoFileManagerAnswers) {
  // Nobody owns the name, and the bus cannot start anyone for it.
  const shell::CommandResult result = reveal({{"path", root_.string()}});
  EXPECT_THAT(result, HasCode("file_manager_unavailable", Not(IsEmpty())));
}

}  // namespace
}  // namespace tavimek
