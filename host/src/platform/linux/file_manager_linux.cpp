#include <gio/gio.h>

#include <memory>

#include "platform/file_manager.h"
#include "platform/platform_errors.h"

namespace tavimek::platform {
namespace {

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";
// Starting a file manager through D-Bus activation can take a few seconds
// on a cold session; the page gets an answer well before D-Bus's 25 s.
constexpr int kCallTimeoutMs = 10000;

struct PendingReveal {
  std::string uri;
  RevealDone done;
};

void on_shown(GObject* source, GAsyncResult* result, gpointer user_data) {
  std::unique_ptr<PendingReveal> pending(static_cast<PendingReveal*>(user_data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply == nullptr) {
    pending->done(Error{std::string(platform_errors::kFileManagerUnavailable),
                        error != nullptr ? error->message : ""});
    return;
  }
  pending->done({});
}

void on_bus(GObject*, GAsyncResult* result, gpointer user_data) {
  std::unique_ptr<PendingReveal> pending(static_cast<PendingReveal*>(user_data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_finish(result, &error);
  if (bus == nullptr) {
    pending->done(Error{std::string(platform_errors::kFileManagerUnavailable),
                        error != nullptr ? error->message : ""});
    return;
  }
  const char* uris[] = {pending->uri.c_str(), nullptr};
  // ShowItems(as uris, s startup_id): the file manager opens the folder and
  // selects the item. No startup id: the window is not ours to activate.
  GVariant* arguments = g_variant_new("(^ass)", uris, "");
  g_dbus_connection_call(bus, kFileManagerName, kFileManagerPath, kFileManagerName, "ShowItems",
                         arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr,
                         on_shown, pending.release());
}

}  // namespace

void reveal_in_file_manager(const std::string& path, RevealDone done) {
  if (std::optional<Error> refused = unrevealable_path(path)) return done(*refused);
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri == nullptr) return done(Error{std::string(platform_errors::kPathNotFound), path});
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, new PendingReveal{uri, std::move(done)});
}

}  // namespace tavimek::platform
