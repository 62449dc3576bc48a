// A bare GTK4 + WebKitGTK 6.0 window that shows a page from a directory: the
// reference the desktop shell's start-up and memory are measured against.
//
//   bare_webview [--hardware-acceleration=never|default] <directory>
//
// It does what any small web-view program does and nothing more: one
// GtkApplication window of 1440x940 (minimum 1180x780, like the shell's), a
// web view with the shell's settings and a persistent network session under
// the user's data and cache directories, and a "bare" URI scheme that reads
// each requested file from the directory on every request, uncompressed.
// Which file answers, and its content type, follow the shell's own rules
// (assets/asset_server.h, assets/content_type.h): path, path.html,
// path/index.html, then index.html. No bridge, no injected scripts.
// The hardware-acceleration policy is NEVER (the shell's) unless
// --hardware-acceleration=default leaves WebKit's own default in place.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <string>

#include "assets/asset_server.h"
#include "assets/content_type.h"

namespace {

struct Options {
  std::string root;
  bool software = true;
};

// The file under root that answers `request_path`, or "" when none does.
// Unlike the shell's table, this reads the disk: a key with a ".." segment
// is never a file here.
std::string resolve(const std::string& root, const char* request_path) {
  const auto key = tavimek::assets::resolve_asset_key(
      request_path ? request_path : "", [&](std::string_view candidate) {
        // Every candidate starts with '/'.
        if (candidate.find("/../") != std::string_view::npos || candidate.ends_with("/..")) {
          return false;
        }
        std::string file = root;
        file.append(candidate);
        return g_file_test(file.c_str(), G_FILE_TEST_IS_REGULAR) != FALSE;
      });
  return key ? root + *key : std::string();
}

void answer(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* options = static_cast<const Options*>(user_data);
  const std::string file = resolve(options->root, webkit_uri_scheme_request_get_path(request));
  char* contents = nullptr;
  gsize length = 0;
  if (file.empty() || !g_file_get_contents(file.c_str(), &contents, &length, nullptr)) {
    g_autoptr(GError) error =
        g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such file, no index.html");
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  const std::string type_text(tavimek::assets::content_type_for(file));
  const char* type = type_text.c_str();
  g_autoptr(GBytes) bytes = g_bytes_new_take(contents, length);
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, type);
  // fetch() only sees the type when it is also a header.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
}

void on_activate(GtkApplication* app, gpointer user_data) {
  auto* options = static_cast<Options*>(user_data);

  g_autofree char* data_dir = g_build_filename(g_get_user_data_dir(), "bare-webview", nullptr);
  g_autofree char* cache_dir = g_build_filename(g_get_user_cache_dir(), "bare-webview", nullptr);
  g_autoptr(WebKitNetworkSession) session = webkit_network_session_new(data_dir, cache_dir);
  g_autoptr(WebKitWebContext) context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bare", answer, options, nullptr);

  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  if (options->software) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "Bare WebView");
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 940);
  auto* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "network-session",
                                   session, "settings", settings, nullptr));
  gtk_widget_set_size_request(GTK_WIDGET(view), 1180, 780);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(view));
  webkit_web_view_load_uri(view, "bare://localhost/");
  gtk_window_present(GTK_WINDOW(window));
}

int usage() {
  std::fprintf(stderr, "usage: bare_webview [--hardware-acceleration=never|default] <directory>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--hardware-acceleration=never") {
      options.software = true;
    } else if (arg == "--hardware-acceleration=default") {
      options.software = false;
    } else if (arg.starts_with("-") || !options.root.empty()) {
      return usage();
    } else {
      options.root = arg;
    }
  }
  if (options.root.empty() || !g_file_test(options.root.c_str(), G_FILE_TEST_IS_DIR)) {
    return usage();
  }

  g_set_prgname("bare-webview");
  g_autoptr(GtkApplication) app =
      gtk_application_new("org.example.BareWebView", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), &options);
  // GApplication would read the page directory as a file to open.
  return g_application_run(G_APPLICATION(app), 1, argv);
}
