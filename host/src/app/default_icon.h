// The default window icon, compiled into the executable: the bundle's
// icons/32x32.png as raw RGBA (8 bits per channel, not premultiplied, rows
// top to bottom), so the window has its icon without reading the bundle or
// an icon theme. The source is generated at build time (tools/embed_icon).
// Immutable; safe from any thread.
#pragma once

#include <cstddef>
#include <span>

namespace tavimek {

inline constexpr int kDefaultIconSide = 32;
inline constexpr std::size_t kDefaultIconBytes = kDefaultIconSide * kDefaultIconSide * 4;

[[nodiscard]] std::span<const unsigned char, kDefaultIconBytes> default_window_icon();

}  // namespace tavimek
