// Runs session secret store operations against this OS's keychain, as the
// application would, in whatever session it is started in; the keychain
// tests start it where the keychain cannot be reached or is locked.
//
//   keychain_probe OP...   with OP one of
//     get KEY | set KEY (stores "probe-value") | delete KEY
//     lock    (locks the Secret Service's default collection, over D-Bus)
//
// Prints one line per operation: "null", "value:<text>", "ok", "locked",
// or the error code.
#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/session_keychain.h"
#include "keychain/secret_store.h"

namespace {

std::string lock_default_collection() {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) return std::string("lock_failed: ") + error->message;
  g_autoptr(GVariant) alias = g_dbus_connection_call_sync(
      bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
      "ReadAlias", g_variant_new("(s)", "default"), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
      -1, nullptr, &error);
  if (alias == nullptr) return std::string("lock_failed: ") + error->message;
  const char* path = nullptr;
  g_variant_get(alias, "(&o)", &path);
  const char* paths[] = {path, nullptr};
  g_autoptr(GVariant) locked = g_dbus_connection_call_sync(
      bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
      "Lock", g_variant_new("(^ao)", paths), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (locked == nullptr) return std::string("lock_failed: ") + error->message;
  return "locked";
}

}  // namespace

int main(int argc, char** argv) {
  auto backend = tavimek::session_keychain();
  const tavimek::keychain::SecretStore store(*backend);
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& op = args[i];
    std::string line;
    if (op == "lock") {
      line = lock_default_collection();
    } else if (i + 1 < args.size() && (op == "get" || op == "set" || op == "delete")) {
      const std::string& key = args[++i];
      if (op == "get") {
        const auto read = store.read(key);
        line = !read.ok() ? read.error().code : read.value() ? "value:" + *read.value() : "null";
      } else {
        const auto done = op == "set" ? store.write(key, "probe-value") : store.remove(key);
        line = done.ok() ? "ok" : done.error().code;
      }
    } else {
      std::fprintf(stderr, "keychain_probe: cannot run %s\n", op.c_str());
      return 2;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  return 0;
}
