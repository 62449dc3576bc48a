#define G_LOG_DOMAIN "tavimek-shell"
#include "shell/window_shell.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <webkit/webkit.h>

#include <string>

#include "assets/asset_server.h"
#include "platform/process.h"
#include "shell/asset_scheme.h"
#include "shell/automation.h"
#include "shell/bridge_host.h"
#include "shell/navigation_guard.h"
#include "shell/rendering.h"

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

WebKitWebView* create_web_view(const ShellConfig& config, Rendering rendering,
                               const Dispatcher& dispatcher, const LinkOpener& open_link,
                               AutomationTarget& automation) {
  g_autoptr(WebKitNetworkSession) session = create_network_session(config);
  g_autoptr(WebKitWebContext) context = webkit_web_context_new();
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

  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), w.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), w.width, w.height);
  gtk_window_set_resizable(GTK_WINDOW(window), w.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), w.decorated);
  g_signal_connect(window, "realize", G_CALLBACK(set_window_icon), const_cast<WindowConfig*>(&w));

  WebKitWebView* view =
      create_web_view(config, state->rendering, *state->dispatcher, *state->open_link,
                      state->automation);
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

}  // namespace

Result<int> run_window_shell(const ShellConfig& config, const Dispatcher& dispatcher,
                             const LinkOpener& open_link, Lifecycle& lifecycle) {
  g_set_prgname(config.program_name.c_str());
  g_set_application_name(config.product_name.c_str());
  if (config.assets == nullptr) return Error{"no_assets", "the asset table is missing"};
  if (!gtk_init_check()) return Error{"display_unavailable", "cannot open the display"};
  // Before the first window: GTK picks its renderer when it makes one.
  const Rendering rendering = choose_rendering();
  assets::tune_allocator_for_serving();

  // Not unique: a relaunch must not hand its start over to the instance that
  // is about to end.
  g_autoptr(GtkApplication) app =
      gtk_application_new(config.application_id.c_str(), G_APPLICATION_NON_UNIQUE);
  if (app == nullptr) return Error{"application_failed", "invalid application id"};
  RunState state{&config,
                 &dispatcher,
                 &open_link,
                 {.view = nullptr, .name = config.product_name, .version = config.version},
                 rendering};
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), &state);
  const int status = [&] {
    const QuitSignals quit_signals(app);
    return g_application_run(G_APPLICATION(app), 0, nullptr);
  }();
  if (status != 0) return Error{"event_loop_failed", "exit status " + std::to_string(status)};
  return lifecycle.exit_code();
}

}  // namespace tavimek::shell
