#define G_LOG_DOMAIN "tavimek-shell"
#include "shell/window_shell.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

#include "assets/asset_server.h"
#include "platform/process.h"
#include "shell/asset_scheme.h"
#include "shell/bridge_host.h"
#include "shell/navigation_guard.h"

namespace tavimek::shell {
namespace {

struct RunState {
  const ShellConfig* config;
  const Dispatcher* dispatcher;
  const LinkOpener* open_link;
};

std::string start_uri(const ShellConfig& config) {
  return config.start_uri.empty() ? std::string(kAssetOrigin) + "/" : config.start_uri;
}

WebKitWebView* create_web_view(const ShellConfig& config, const Dispatcher& dispatcher,
                               const LinkOpener& open_link) {
  // Page storage persists between runs in per-application directories.
  g_autofree char* data_dir =
      g_build_filename(g_get_user_data_dir(), config.application_id.c_str(), nullptr);
  g_autofree char* cache_dir =
      g_build_filename(g_get_user_cache_dir(), config.application_id.c_str(), nullptr);
  g_autoptr(WebKitNetworkSession) session = webkit_network_session_new(data_dir, cache_dir);
  g_autoptr(WebKitWebContext) context = webkit_web_context_new();
  register_asset_scheme(context, *config.assets);

  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, config.developer_tools);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  if (config.software_rendering) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "network-session", session, "settings", settings,
                                            "user-content-manager", content, nullptr));
  install_navigation_guard(view, {.own_origin = kAssetOrigin,
                                  .start_uri = start_uri(config),
                                  .open_link = open_link,
                                  .developer_tools = config.developer_tools});
  install_bridge(view, content, dispatcher, config.window.label, kAssetOrigin);
  return view;
}

void on_activate(GtkApplication* app, gpointer user_data) {
  const auto* state = static_cast<const RunState*>(user_data);
  const ShellConfig& config = *state->config;
  const WindowConfig& w = config.window;

  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), w.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), w.width, w.height);
  gtk_window_set_resizable(GTK_WINDOW(window), w.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), w.decorated);

  WebKitWebView* view = create_web_view(config, *state->dispatcher, *state->open_link);
  // The minimum applies to the content, so decorations never eat into it.
  gtk_widget_set_size_request(GTK_WIDGET(view), w.min_width, w.min_height);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));

  webkit_web_view_load_uri(view, start_uri(config).c_str());
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

Result<int> run_window_shell(const ShellConfig& config, const Dispatcher& dispatcher,
                             const LinkOpener& open_link, Lifecycle& lifecycle) {
  g_set_prgname(config.program_name.c_str());
  g_set_application_name(config.product_name.c_str());
  if (config.assets == nullptr) return Error{"no_assets", "the asset table is missing"};
  if (config.software_rendering) {
    // Without a GPU, GTK's GL renderer runs on Mesa's llvmpipe: about 120 MB
    // more resident memory and a slower first frame than cairo for a window
    // that only shows one web view (measured with make bench, WebKitGTK 2.50).
    platform::set_own_environment("GSK_RENDERER", "cairo");
  }
  if (!gtk_init_check()) return Error{"display_unavailable", "cannot open the display"};
  assets::tune_allocator_for_serving();

  // Not unique: a relaunch must not hand its start over to the instance that
  // is about to end.
  g_autoptr(GtkApplication) app =
      gtk_application_new(config.application_id.c_str(), G_APPLICATION_NON_UNIQUE);
  if (app == nullptr) return Error{"application_failed", "invalid application id"};
  RunState state{&config, &dispatcher, &open_link};
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), &state);
  const int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  if (status != 0) return Error{"event_loop_failed", "exit status " + std::to_string(status)};
  return lifecycle.exit_code();
}

}  // namespace tavimek::shell
