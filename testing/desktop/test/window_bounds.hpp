#pragma once

// Where the program's windows lie on the screen, read from the tree and
// from the X server, for journeys that keep a window within the screen.
#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace tavro::desktop {

// The screen the test's display has.
inline Box screenBox() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  const Box screen{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
  XCloseDisplay(display);
  return screen;
}

// The box lies whole within the other.
inline bool within(const Box& inner, const Box& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The tooltip windows the display shows, as the X server places them.
inline std::vector<Box> shownTooltips() {
  std::vector<Box> found;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return found;
  const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom tooltipAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      Atom actual = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display, children[i], typeAtom, 0, 1, False, XA_ATOM, &actual, &format, &items, &after,
                             &data) == Success &&
          data) {
        if (items == 1 && *reinterpret_cast<Atom*>(data) == tooltipAtom) {
          found.push_back(Box{attributes.x, attributes.y, attributes.width, attributes.height});
        }
        XFree(data);
      }
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return found;
}

// Each shown widget of the program's windows that lies past its window's
// left or right edge, one line each ("push button ai.send: 2,400 at 980 in
// a window of 1,200 at 0"); none where every widget fits its window's width.
inline std::vector<std::string> widgetsPastTheirWindowsSides(Program& program) {
  std::vector<std::string> past;
  for (const Element& window : program.application().children()) {
    const Box bounds = window.box();
    if (!bounds.laidOut()) continue;
    for (const auto& [widget, box] : window.shownBoxes()) {
      if (!box.laidOut() || (box.x >= bounds.x && box.x + box.width <= bounds.x + bounds.width)) continue;
      past.push_back(widget.role() + " " + widget.id().substr(0, 60) + " '" + widget.name().substr(0, 40) +
                     "': " + std::to_string(box.width) + " at " + std::to_string(box.x) + " in a window of " +
                     std::to_string(bounds.width) + " at " + std::to_string(bounds.x));
    }
  }
  return past;
}

}  // namespace tavro::desktop
