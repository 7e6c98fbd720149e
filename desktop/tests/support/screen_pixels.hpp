#pragma once
// The X screen's pixels as the window really shows them, for checks of what
// the engine's compositor draws on top of the page, which its own snapshot
// of the page leaves out.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace velmarind::testing {

struct ScreenGrab {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

  [[nodiscard]] std::array<int, 3> rgb(int px, int py) const {
    const std::uint32_t p = pixels.at(static_cast<std::size_t>(py - y) * width + (px - x));
    return {static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff), static_cast<int>(p & 0xff)};
  }
  // The first pixel, row by row, of exactly this colour.
  [[nodiscard]] std::optional<std::array<int, 2>> find(std::array<int, 3> colour) const {
    for (int py = y; py < y + height; ++py) {
      for (int px = x; px < x + width; ++px) {
        if (rgb(px, py) == colour) return std::array<int, 2>{px, py};
      }
    }
    return std::nullopt;
  }
};

inline ScreenGrab grab_screen(int x, int y, int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no X display");
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    XCloseDisplay(display);
    throw std::runtime_error("no screen image");
  }
  ScreenGrab grab{x, y, width, height, {}};
  grab.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) grab.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, px, py)) & 0xffffff);
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return grab;
}

}  // namespace velmarind::testing
