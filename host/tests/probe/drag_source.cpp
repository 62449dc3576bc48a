// A drag source for the drop tests: a small undecorated window (it maps at
// the top left, above the window under test, when no window manager runs)
// whose whole area can be dragged, offering
//   drag_source file PATH   the file, as a file list (text/uri-list)
//   drag_source url URL     the address, as text/uri-list and text/plain
// with the copy action only: WebKitGTK finishes a drop offered with several
// actions with an action GDK refuses, and the drag would never end.
// It prints "ready" once it is shown and "ended" when a drag is over.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string mode;
std::string payload;

GdkContentProvider* on_prepare(GtkDragSource*, double, double, gpointer) {
  if (mode == "file") {
    g_autoptr(GFile) file = g_file_new_for_path(payload.c_str());
    GSList* list = g_slist_append(nullptr, file);
    GdkContentProvider* provider = gdk_content_provider_new_typed(GDK_TYPE_FILE_LIST, list);
    g_slist_free(list);
    return provider;
  }
  const std::string list = payload + "\r\n";
  g_autoptr(GBytes) bytes = g_bytes_new(list.data(), list.size());
  GdkContentProvider* parts[] = {gdk_content_provider_new_for_bytes("text/uri-list", bytes),
                                 gdk_content_provider_new_typed(G_TYPE_STRING, payload.c_str())};
  return gdk_content_provider_new_union(parts, 2);
}

void say(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

void on_activate(GtkApplication* app, gpointer) {
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "drag-source");
  gtk_window_set_default_size(GTK_WINDOW(window), 120, 120);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  GtkWidget* label = gtk_label_new(mode.c_str());
  gtk_widget_set_size_request(label, 120, 120);
  GtkDragSource* source = gtk_drag_source_new();
  gtk_drag_source_set_actions(source, GDK_ACTION_COPY);
  g_signal_connect(source, "prepare", G_CALLBACK(on_prepare), nullptr);
  g_signal_connect(source, "drag-end",
                   G_CALLBACK(+[](GtkDragSource*, GdkDrag*, gboolean) { say("ended"); }), nullptr);
  g_signal_connect(source, "drag-cancel",
                   G_CALLBACK(+[](GtkDragSource*, GdkDrag*, GdkDragCancelReason) -> gboolean {
                     say("ended");
                     return FALSE;
                   }),
                   nullptr);
  gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(source));
  gtk_window_set_child(GTK_WINDOW(window), label);
  gtk_window_present(GTK_WINDOW(window));
  say("ready");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "file") != 0 && std::strcmp(argv[1], "url") != 0)) {
    std::fprintf(stderr, "usage: drag_source file PATH | url URL\n");
    return 2;
  }
  mode = argv[1];
  payload = argv[2];
  g_autoptr(GtkApplication) app =
      gtk_application_new("mx.tavimek.tests.drag-source", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), nullptr);
  return g_application_run(G_APPLICATION(app), 1, argv);
}
