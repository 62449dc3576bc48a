#define G_LOG_DOMAIN "tavimek-shell"
#include "shell/window_shell.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <string>

#include "assets/asset_server.h"
#include "platform/process.h"
#include "shell/asset_scheme.h"
#include "shell/automation.h"
#include "shell/bridge_host.h"
#include "shell/download_refusal.h"
#include "shell/main_thread.h"
#include "shell/navigation_guard.h"
#include "shell/rendering.h"
#include "shell/shell_errors.h"

namespace tavimek::shell {
namespace {

struct RunState {
  const ShellConfig* config;
  const Dispatcher* dispatcher;
  const LinkOpener* open_link;
  AutomationTarget automation;
  Rendering rendering;
};

std::string start_uri(const ShellConfig& config) {
  return config.start_uri.empty() ? std::string(kAssetOrigin) + "/" : config.start_uri;
}

// Page storage persists between runs in per-application directories. A
// view controlled by automation takes one of WebKit's own sessions instead,
// in memory (webkit_web_context_get_network_session_for_automation); an
// ephemeral one here keeps an automation run from even creating the
// user's directories.
WebKitNetworkSession* create_network_session(const ShellConfig& config) {
  if (config.automation.enabled) return webkit_network_session_new_ephemeral();
  g_autofree char* data_dir =
      g_build_filename(g_get_user_data_dir(), config.application_id.c_str(), nullptr);
  g_autofree char* cache_dir =
      g_build_filename(g_get_user_cache_dir(), config.application_id.c_str(), nullptr);
  return webkit_network_session_new(data_dir, cache_dir);
}

// The app shows one document, served from its own scheme, and never browses:
// WebKit's caches for going back to earlier pages and for resources that
// are no longer in use would only hold memory. (Measured after the first
// paint: no change there, where nothing has been left behind yet.
// Memory-pressure limits tight enough to move that figure purged the
// page's caches every poll and gained 7 MB of 264; not set.)
WebKitWebContext* create_web_context() {
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

WebKitWebView* create_web_view(const ShellConfig& config, Rendering rendering,
                               const Dispatcher& dispatcher, const LinkOpener& open_link,
                               AutomationTarget& automation) {
  g_autoptr(WebKitNetworkSession) session = create_network_session(config);
  g_autoptr(WebKitWebContext) context = create_web_context();
  register_asset_scheme(context, *config.assets);
  if (config.automation.enabled) allow_automation(context, automation);

  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, config.developer_tools);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  if (rendering == Rendering::software) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "network-session", session, "settings",
      settings, "user-content-manager", content, "is-controlled-by-automation",
      config.automation.enabled ? TRUE : FALSE, nullptr));
  install_navigation_guard(view, {.own_origin = kAssetOrigin,
                                  .start_uri = start_uri(config),
                                  .open_link = open_link,
                                  .developer_tools = config.developer_tools});
  install_bridge(view, content, dispatcher, config.window.label, kAssetOrigin);
  // The session the view really uses: a view controlled by automation gets
  // WebKit's own instead of the one passed above.
  refuse_downloads(webkit_web_view_get_network_session(view));
  automation.view = view;
  return view;
}

// GTK 4 takes a window's icon from the icon theme only; the compiled-in
// pixels go to the toplevel surface once it exists (on X11 as _NET_WM_ICON).
// Set after GtkWindow's own realize, which gives the surface the theme's
// icon list, or none.
void set_window_icon(GtkWidget* window, gpointer user_data) {
  const auto* w = static_cast<const WindowConfig*>(user_data);
  const auto side = static_cast<std::size_t>(w->icon_side);
  if (side == 0 || w->icon_rgba.size() != side * side * 4) return;
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  if (surface == nullptr || !GDK_IS_TOPLEVEL(surface)) return;
  g_autoptr(GBytes) bytes = g_bytes_new(w->icon_rgba.data(), w->icon_rgba.size());
  g_autoptr(GdkTexture) texture =
      gdk_memory_texture_new(w->icon_side, w->icon_side, GDK_MEMORY_R8G8B8A8, bytes, side * 4);
  GList icons{.data = texture, .next = nullptr, .prev = nullptr};
  gdk_toplevel_set_icon_list(GDK_TOPLEVEL(surface), &icons);
}

void on_activate(GtkApplication* app, gpointer user_data) {
  auto* state = static_cast<RunState*>(user_data);
  const ShellConfig& config = *state->config;
  const WindowConfig& w = config.window;

  // Activated again: another start of the app handed itself over (see
  // start_instance). The one window comes to the front instead of a second.
  if (GList* open = gtk_application_get_windows(app); open != nullptr) {
    gtk_window_present(GTK_WINDOW(open->data));
    return;
  }

  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), w.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), w.width, w.height);
  gtk_window_set_resizable(GTK_WINDOW(window), w.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), w.decorated);
  g_signal_connect(window, "realize", G_CALLBACK(set_window_icon), const_cast<WindowConfig*>(&w));

  WebKitWebView* view = create_web_view(config, state->rendering, *state->dispatcher,
                                        *state->open_link, state->automation);
  // The minimum applies to the content, so decorations never eat into it.
  gtk_widget_set_size_request(GTK_WIDGET(view), w.min_width, w.min_height);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));

  webkit_web_view_load_uri(view, start_uri(config).c_str());
  gtk_window_present(GTK_WINDOW(window));
}

// SIGTERM (a session logout, a service manager) and SIGINT (Ctrl+C in a
// terminal) end the app the way closing its window does: the loop ends,
// the window and its web view are torn down, and the exit code is 0. Run on
// the main loop (GLib's signal source), so nothing runs inside the handler.
gboolean on_quit_signal(gpointer user_data) {
  auto* app = static_cast<GtkApplication*>(user_data);
  GList* windows = gtk_application_get_windows(app);
  if (windows == nullptr) {
    g_application_quit(G_APPLICATION(app));
    return G_SOURCE_CONTINUE;
  }
  // A copy: closing a window removes it from the application's list.
  GList* copy = g_list_copy(windows);
  for (GList* w = copy; w != nullptr; w = w->next) gtk_window_close(GTK_WINDOW(w->data));
  g_list_free(copy);
  return G_SOURCE_CONTINUE;
}

// The signal sources live as long as the loop; removing them when it ends.
class QuitSignals {
 public:
  explicit QuitSignals(GtkApplication* app)
      : term_(g_unix_signal_add(SIGTERM, on_quit_signal, app)),
        interrupt_(g_unix_signal_add(SIGINT, on_quit_signal, app)) {}
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;
  ~QuitSignals() {
    g_source_remove(term_);
    g_source_remove(interrupt_);
  }

 private:
  guint term_;
  guint interrupt_;
};

// --- one instance per session -------------------------------------------------
//
// The app is unique on the session bus under its application id: a second
// start finds the name taken and asks the running instance to activate,
// which presents its window, and ends. GApplication's own hand-over sends
// that request without waiting for an answer, and its registration fails
// outright when the owner vanishes under it, so a start that meets an
// instance that has just died (killed, or crashed, before the bus noticed)
// would end with no window anywhere. Here a start first asks the bus
// whether the name has an owner and, if so, asks that owner to activate
// and waits for the answer; when the owner went away instead (or vanished
// while the start registered), it tries again, and finds the name free and
// becomes the running instance itself.
//
// The other side: the running instance gives its name up as soon as its
// loop ends (release_bus_name), before it waits for own commands or execs
// a relaunch. A relaunch after an update (the same process exec'ing the new
// program) therefore always finds the name free, whatever order the bus
// handles the old connection's end and the new one's request in, and a
// start during the last seconds of an ending instance opens a window
// rather than asking one that no longer answers.
//
// Automation runs are never unique: the WebDriver that started one drives
// that process's own window, and it must neither hand over to nor be
// reached by the user's instance.

constexpr int kStartAttempts = 5;
// How long a second start waits for the running instance to answer; a
// running instance answers at once unless it is hung.
constexpr int kActivateTimeoutMs = 25000;

// GApplication's object path for an id: "/" and the id with "." as "/" and
// "-" as "_".
std::string object_path_for(const std::string& id) {
  std::string path = "/" + id;
  for (char& c : path) {
    if (c == '.') c = '/';
    if (c == '-') c = '_';
  }
  return path;
}

// The startup notification a launcher gave this start, passed on so the
// running instance's window may take the focus.
GVariant* activation_platform_data() {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  if (const char* token = g_getenv("XDG_ACTIVATION_TOKEN")) {
    g_variant_builder_add(&builder, "{sv}", "activation-token", g_variant_new_string(token));
  }
  if (const char* id = g_getenv("DESKTOP_STARTUP_ID")) {
    g_variant_builder_add(&builder, "{sv}", "desktop-startup-id", g_variant_new_string(id));
  }
  return g_variant_builder_end(&builder);
}

bool name_has_owner(GDBusConnection* bus, const std::string& id) {
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", id.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      nullptr);
  gboolean owned = FALSE;
  if (reply != nullptr) g_variant_get(reply, "(b)", &owned);
  return owned != FALSE;
}

Error not_answering() {
  return Error{std::string(shell_errors::kInstanceNotAnswering),
               "the running instance did not answer"};
}

enum class Handover { kActivated, kOwnerGone };

Result<Handover> ask_running_instance(GDBusConnection* bus, const std::string& id) {
  std::fprintf(stderr, "%s is already running: asking it to show its window\n",
               g_get_application_name());
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, id.c_str(), object_path_for(id).c_str(), "org.freedesktop.Application", "Activate",
      g_variant_new("(@a{sv})", activation_platform_data()), nullptr, G_DBUS_CALL_FLAGS_NONE,
      kActivateTimeoutMs, nullptr, &error);
  if (reply != nullptr) return Handover::kActivated;
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return not_answering();
  return Handover::kOwnerGone;
}

// The registered application this process runs, or none when the running
// instance took the start over.
Result<GtkApplication*> start_instance(const ShellConfig& config) {
  const std::string& id = config.application_id;
  if (config.automation.enabled) {
    g_autoptr(GtkApplication) app = gtk_application_new(id.c_str(), G_APPLICATION_NON_UNIQUE);
    if (app == nullptr)
      return Error{std::string(shell_errors::kApplicationFailed), "invalid application id"};
    g_autoptr(GError) error = nullptr;
    if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
      return Error{std::string(shell_errors::kApplicationFailed), error->message};
    }
    return g_steal_pointer(&app);
  }
  // The connection GApplication registers on (the process's shared one);
  // none without a session bus, where the app simply runs.
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    if (bus != nullptr && name_has_owner(bus, id)) {
      TAVIMEK_ASSIGN_OR_RETURN(const Handover handover, ask_running_instance(bus, id));
      if (handover == Handover::kActivated) return static_cast<GtkApplication*>(nullptr);
      continue;
    }
    g_autoptr(GtkApplication) app = gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    if (app == nullptr)
      return Error{std::string(shell_errors::kApplicationFailed), "invalid application id"};
    g_autoptr(GError) error = nullptr;
    if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
      // Another start took the name first and then hung, or went away.
      if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return not_answering();
      continue;
    }
    if (!g_application_get_is_remote(G_APPLICATION(app))) return g_steal_pointer(&app);
    // Another start took the name between the question and the
    // registration: hand over to it like any running instance.
    TAVIMEK_ASSIGN_OR_RETURN(const Handover handover, ask_running_instance(bus, id));
    if (handover == Handover::kActivated) return static_cast<GtkApplication*>(nullptr);
  }
  return Error{std::string(shell_errors::kApplicationFailed),
               "the running instance kept going away"};
}

// GApplication asks the bus to release the name when its loop ends, but
// does not wait for the answer: an exec right after could come first. The
// bus handles one connection's messages in order, so once this call on the
// same connection is answered the name is free (or was already).
void release_bus_name(GDBusConnection* bus, const std::string& id) {
  if (bus == nullptr) return;
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
      g_variant_new("(s)", id.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
}

}  // namespace

Result<int> run_window_shell(const ShellConfig& config, const Dispatcher& dispatcher,
                             const LinkOpener& open_link, Lifecycle& lifecycle) {
  g_set_prgname(config.program_name.c_str());
  g_set_application_name(config.product_name.c_str());
  if (config.assets == nullptr)
    return Error{std::string(shell_errors::kNoAssets), "the asset table is missing"};
  if (!gtk_init_check())
    return Error{std::string(shell_errors::kDisplayUnavailable), "cannot open the display"};
  assets::tune_allocator_for_serving();

  TAVIMEK_ASSIGN_OR_RETURN(GtkApplication* const started, start_instance(config));
  // Handed over: the running instance shows its window; nothing to do here
  // (and no GL context to make: a start that only hands over never probes).
  if (started == nullptr) return 0;
  // Before the first window: GTK picks its renderer when it makes one. The
  // choice may set GSK_RENDERER in this process's environment; the one
  // other thread by now is GDBus's worker, which read what it needed of the
  // environment when the connection was made, and GTK reads the variable
  // on this thread.
  const Rendering rendering = choose_rendering();
  g_autoptr(GtkApplication) app = started;
  g_application_set_default(G_APPLICATION(app));
  // The connection that owns the name; no longer reachable through the
  // application once its loop has ended.
  GDBusConnection* const registered_bus = g_application_get_dbus_connection(G_APPLICATION(app));
  g_autoptr(GDBusConnection) bus =
      registered_bus != nullptr ? G_DBUS_CONNECTION(g_object_ref(registered_bus)) : nullptr;
  RunState state{&config,
                 &dispatcher,
                 &open_link,
                 {.view = nullptr, .name = config.product_name, .version = config.version},
                 rendering};
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), &state);
  main_loop_started();
  const int status = [&] {
    const QuitSignals quit_signals(app);
    return g_application_run(G_APPLICATION(app), 0, nullptr);
  }();
  // The window and its web view are gone: answers and events that worker
  // threads still post are dropped, never run on those threads.
  main_loop_ended();
  if (!config.automation.enabled) release_bus_name(bus, config.application_id);
  if (status != 0)
    return Error{std::string(shell_errors::kEventLoopFailed),
                 "exit status " + std::to_string(status)};
  return lifecycle.exit_code();
}

}  // namespace tavimek::shell
