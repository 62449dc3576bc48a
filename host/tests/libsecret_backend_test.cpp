/*
 * Checks how the libsecret backend marks its items and which error codes the store gives when the
 * Secret Service is locked or out of reach. The first two tests use a private keyring from this
 * process and look at its items with D-Bus calls of their own, beside the store. The other three
 * run the probe as a child process, because they need a bus or a keyring session different from
 * this one. They compare its printed lines, one per operation, in the order of its arguments.
 */
#include "keychain/libsecret_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "keychain/secret_store.h"
#include "testing/child_process.h"
#include "testing/keychain_harness.h"
#include "testing/store_answers.h"

namespace tavimek::keychain {
namespace {

using testing::ChildProcess;
using testing::kService;
using testing::PrivateKeyring;

// libsecret stores the schema's name as the item attribute xdg:schema, which is what tells the
// store's items from another program's with the same service and account.
constexpr char kSchemaName[] = "com.tavimek.desktop.SessionSecret";

// Stops a child that hangs; no test expects to come near it.
constexpr std::chrono::seconds kHangLimit{120};

// Runs the probe (or a wrapper around it) to its end; its output lines.
std::string run_to_end(ChildProcess& child) {
  // No status means the limit passed. The check does not end the function, so the caller still
  // compares whatever was printed until then.
  const auto status = child.wait_for_exit(kHangLimit);
  EXPECT_TRUE(status.has_value()) << "the probe hung; it printed:\n"
                                  << child.output() << child.errors();
  return child.output();
}

// Counts the items that match service, account and schema together. A failed search gives
// SIZE_MAX, which no expected count equals, so it cannot pass for "no items".
size_t items_with_schema(std::string_view key, const char* schema) {
  GVariantBuilder attributes;
  g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
  g_variant_builder_add(&attributes, "{ss}", "service", kService.c_str());
  g_variant_builder_add(&attributes, "{ss}", "account", std::string(key).c_str());
  g_variant_builder_add(&attributes, "{ss}", "xdg:schema", schema);
  g_autoptr(GVariant) found =
      PrivateKeyring::call_secrets("SearchItems", g_variant_new("(a{ss})", &attributes), "(aoao)");
  if (found == nullptr) return SIZE_MAX;
  // SearchItems answers with two lists, the unlocked items first and then the locked ones; only
  // the first is counted.
  g_autoptr(GVariant) unlocked = g_variant_get_child_value(found, 0);
  return g_variant_n_children(unlocked);
}

// An item another program made: the same service and account, no schema
// of ours. Created over D-Bus with a plain (unencrypted) session, removed
// when the object goes.
class ForeignItem {
 public:
  // If creation fails the path stays empty; exists() reports that, and the destructor then has
  // nothing to delete.
  ForeignItem(std::string_view key, std::string_view secret) : path_(create(key, secret)) {}
  ~ForeignItem() {
    if (path_.empty()) return;
    g_autoptr(GVariant) deleted = PrivateKeyring::call_secrets(
        "Delete", nullptr, "(o)", path_.c_str(), "org.freedesktop.Secret.Item");
  }
  // A copy would hold the same path, and its destructor would delete the item while the other
  // object still stood for it.
  ForeignItem(const ForeignItem&) = delete;
  ForeignItem& operator=(const ForeignItem&) = delete;

  [[nodiscard]] bool exists() const { return !path_.empty(); }

 private:
  static std::string create(std::string_view key, std::string_view secret);
  std::string path_;
};

// Opens a session, looks up the default collection, then creates the item there. A failure at any
// of these calls gives an empty path.
std::string ForeignItem::create(std::string_view key, std::string_view secret) {
  g_autoptr(GVariant) session = PrivateKeyring::call_secrets(
      "OpenSession", g_variant_new("(sv)", "plain", g_variant_new_string("")), "(vo)");
  g_autoptr(GVariant) alias =
      PrivateKeyring::call_secrets("ReadAlias", g_variant_new("(s)", "default"), "(o)");
  if (session == nullptr || alias == nullptr) return {};
  const char* session_path = nullptr;
  const char* collection = nullptr;
  // The '&' formats borrow the strings from the replies, so session and alias must stay alive
  // until CreateItem has been called.
  g_variant_get(session, "(v&o)", nullptr, &session_path);
  g_variant_get(alias, "(&o)", &collection);

  GVariantBuilder attributes;
  g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
  g_variant_builder_add(&attributes, "{ss}", "service", kService.c_str());
  // No xdg:schema attribute is added, and that is the point of this item: service and account
  // equal the store's, and only the schema is lacking.
  g_variant_builder_add(&attributes, "{ss}", "account", std::string(key).c_str());
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Item.Label",
                        g_variant_new_string("another program"));
  g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Item.Attributes",
                        g_variant_builder_end(&attributes));
  // The secret is sent as bytes with an explicit length, since a string_view need not end in a
  // NUL.
  GVariant* value = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, secret.data(), secret.size(), 1);
  // The inner tuple is the secret: its session, empty parameters because the session is plain, the
  // bytes and their content type. The final TRUE asks the service to replace an item with the same
  // attributes instead of adding a second one.
  GVariant* parameters = g_variant_new(
      "(a{sv}(o@ay@ays)b)", &properties, session_path,
      g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, nullptr, 0, 1), value, "text/plain", TRUE);
  g_autoptr(GVariant) created = PrivateKeyring::call_secrets(
      "CreateItem", parameters, "(oo)", collection, "org.freedesktop.Secret.Collection");
  if (created == nullptr) return {};
  const char* item = nullptr;
  g_variant_get(created, "(&o&o)", &item, nullptr);
  // The path is borrowed from the reply; turning it into the returned std::string copies it before
  // the reply is released.
  return item;
}

using tavimek::testing::answer_of;

TEST(LibsecretBackendTest, ItemsCarryServiceAccountAndTheSchema) {
  PrivateKeyring keyring;
  ASSERT_EQ(keyring.unusable(), "");
  const SecretStore store(keyring.backend());
  EXPECT_EQ(answer_of(store.write("tenantId", "t-1")), "ok");
  EXPECT_EQ(items_with_schema("tenantId", kSchemaName), 1u);
  // This count does not depend on the schema, as the next test shows, so 1 in both counts means
  // the single item is the one carrying it.
  EXPECT_EQ(keyring.items("tenantId"), 1u);
}

// The other item is there first, yet the read finds nothing. The write then adds a second item
// instead of replacing the first, which makes 2, and the removal takes only the store's own, which
// leaves 1.
TEST(LibsecretBackendTest, AnotherProgramsItemIsNeitherReadReplacedNorRemoved) {
  PrivateKeyring keyring;
  ASSERT_EQ(keyring.unusable(), "");
  const ForeignItem theirs("authToken", "theirs");
  ASSERT_TRUE(theirs.exists());
  const SecretStore store(keyring.backend());
  EXPECT_EQ(answer_of(store.read("authToken")), "null");
  EXPECT_EQ(answer_of(store.write("authToken", "ours")), "ok");
  EXPECT_EQ(answer_of(store.read("authToken")), "value:ours");
  EXPECT_EQ(keyring.items("authToken"), 2u);
  EXPECT_EQ(answer_of(store.remove("authToken")), "ok");
  EXPECT_EQ(keyring.items("authToken"), 1u);
  EXPECT_EQ(answer_of(store.read("authToken")), "null");
}

// A keyring locked after a value was stored: with a display, the Secret
// Service would ask for its password and wait. The store answers at once
// instead, and the item stays. Runs in a keyring session of its own (the
// lock would outlast this test otherwise), with the display of the test
// run when there is one.
TEST(LibsecretBackendTest, LockedKeyringRefusesWithoutPrompting) {
  const char* outer_display = std::getenv("TAVIMEK_OUTER_DISPLAY");
  std::vector<std::string> set;
  // An unset or empty variable means the run has no display, and then none is passed on.
  if (outer_display != nullptr && *outer_display != '\0') {
    set.push_back(std::string("TAVIMEK_KEYRING_DISPLAY=") + outer_display);
  }
  // The wrapper gets the probe's path and operations as its arguments. These are seven operations,
  // hence seven lines: after the lock, the stored authToken can be neither read, overwritten nor
  // deleted, and a new llmApiKey cannot be written. The last read answers "null" and not an error,
  // because no item exists under that key.
  ChildProcess probe(
      TAVIMEK_WITH_KEYRING_PATH, {}, set,
      {TAVIMEK_KEYCHAIN_PROBE_PATH, "set", "authToken", "lock", "get", "authToken", "set",
       "authToken", "set", "llmApiKey", "delete", "authToken", "get", "llmApiKey"});
  EXPECT_EQ(run_to_end(probe),
            "ok\n"
            "locked\n"
            "session_secret_keychain_read_failed\n"
            "session_secret_keychain_write_failed\n"
            "session_secret_keychain_write_failed\n"
            "session_secret_keychain_delete_failed\n"
            "null\n");
}

TEST(LibsecretBackendTest, NoSessionBusMeansUnavailable) {
  // Neither place exists: the first is the bus address itself, the second the runtime directory
  // where GLib looks for a bus when no address is set.
  const std::vector<std::vector<std::string>> environments = {
      {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tavimek/bus"},
      {"XDG_RUNTIME_DIR=/nonexistent/tavimek"},
  };
  for (const auto& set : environments) {
    // The probe goes on after an error, so reading, writing and deleting are checked in one run.
    // Unlike with a locked keyring, the code is the same for the three.
    ChildProcess probe(TAVIMEK_KEYCHAIN_PROBE_PATH, {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}, set,
                       {"get", "authToken", "set", "authToken", "delete", "authToken"});
    EXPECT_EQ(run_to_end(probe),
              "session_secret_keychain_unavailable\n"
              "session_secret_keychain_unavailable\n"
              "session_secret_keychain_unavailable\n")
        << set[0];
  }
}

TEST(LibsecretBackendTest, BusWithoutSecretServiceMeansUnavailable) {
  // Here a bus does answer, but nothing on it provides the Secret Service, and the store must
  // report the same code as with no bus. The "--" ends the options of dbus-run-session, so what
  // follows is the command it runs.
  ChildProcess probe(
      "/usr/bin/dbus-run-session", {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}, {},
      {"--config-file=" TAVIMEK_TESTS_SOURCE_DIR "/bus-without-services.conf", "--",
       TAVIMEK_KEYCHAIN_PROBE_PATH, "get", "authToken", "set", "authToken", "delete", "authToken"});
  EXPECT_EQ(run_to_end(probe),
            "session_secret_keychain_unavailable\n"
            "session_secret_keychain_unavailable\n"
            "session_secret_keychain_unavailable\n");
}

}  // namespace
}  // namespace tavimek::keychain
