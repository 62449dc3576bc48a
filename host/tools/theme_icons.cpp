// Build-time generator: renders the application icon into the sizes of the
// freedesktop icon theme (hicolor), one PNG per size.
//
//   theme_icons <source> <output-dir> <name> <size>...
//
// writes <output-dir>/<size>x<size>/apps/<name>.png for each size. The
// source is the icon's vector drawing (icons/app-icon.svg), rendered at
// each size rather than scaled from one raster, so small sizes stay sharp
// and 512 is not an enlargement. A source that cannot be read, a size that
// is not a positive number or a file that cannot be written ends with exit
// status 1 and a message.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "theme_icons: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return fail("usage: theme_icons <source> <output-dir> <name> <size>...");
  const std::string source = argv[1], out_dir = argv[2], name = argv[3];
  for (int i = 4; i < argc; ++i) {
    char* end = nullptr;
    const long side = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || side <= 0 || side > 4096) {
      return fail(std::string("not a size: ") + argv[i]);
    }
    g_autoptr(GError) error = nullptr;
    g_autoptr(GdkPixbuf) image = gdk_pixbuf_new_from_file_at_scale(
        source.c_str(), static_cast<int>(side), static_cast<int>(side), FALSE, &error);
    if (image == nullptr) return fail(source + ": " + error->message);
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    g_autofree char* dir = g_build_filename(out_dir.c_str(), size.c_str(), "apps", nullptr);
    if (g_mkdir_with_parents(dir, 0755) != 0) return fail(std::string("cannot create ") + dir);
    const std::string file = std::string(dir) + "/" + name + ".png";
    if (!gdk_pixbuf_save(image, file.c_str(), "png", &error, nullptr)) {
      return fail(file + ": " + error->message);
    }
  }
  return 0;
}
