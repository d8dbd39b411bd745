// Real pointer and key events through the X server's test extension.
#include <chrono>
#include <map>
#include <thread>

#include "session.hpp"
#include "tavro_desktop/desktop_driver.hpp"

// Xlib last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <X11/Xutil.h>

namespace tavro::desktop {

std::vector<std::uint32_t> screenPixels(const Box& box) {
  Display* display = inputDisplay();
  XSync(display, False);
  XImage* image = XGetImage(display, DefaultRootWindow(display), box.x, box.y, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  if (!image) throw DesktopError("the screen could not be read");
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height));
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace tavro::desktop

namespace tavro::desktop::input {

namespace {

void flush(Display* display) { XSync(display, False); }

struct Key {
  KeyCode code = 0;
  bool shifted = false;
};

// Keys that the keyboard map lacks (letters of other alphabets, typographic
// quotes) are laid on a spare key code, as xdotool does; the program reads
// the new map before the key press that follows it.
KeyCode spareKeyFor(Display* display, KeySym symbol) {
  static std::map<KeySym, KeyCode> laid;
  if (auto found = laid.find(symbol); found != laid.end()) return found->second;
  int lowest = 0, highest = 0, perCode = 0;
  XDisplayKeycodes(display, &lowest, &highest);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(lowest), highest - lowest + 1, &perCode);
  KeyCode spare = 0;
  for (int code = highest; code >= lowest && spare == 0; --code) {
    bool empty = true;
    for (int level = 0; level < perCode; ++level) empty = empty && map[(code - lowest) * perCode + level] == NoSymbol;
    bool taken = false;
    for (const auto& [other, used] : laid) taken = taken || used == code;
    if (empty && !taken) spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  if (spare == 0) throw DesktopError("no spare key code for a character the keyboard map lacks");
  KeySym symbols[2] = {symbol, symbol};
  XChangeKeyboardMapping(display, spare, 2, symbols, 1);
  flush(display);
  laid[symbol] = spare;
  return spare;
}

Key keyFor(Display* display, KeySym symbol) {
  KeyCode code = XKeysymToKeycode(display, symbol);
  if (code == 0) return {spareKeyFor(display, symbol), false};
  return {code, XkbKeycodeToKeysym(display, code, 0, 0) != symbol && XkbKeycodeToKeysym(display, code, 0, 1) == symbol};
}

KeySym symbolNamed(const std::string& name) {
  static const std::map<std::string, std::string> aliases{
      {"ctrl", "Control_L"}, {"control", "Control_L"}, {"shift", "Shift_L"},
      {"alt", "Alt_L"},      {"super", "Super_L"},     {"meta", "Meta_L"},
  };
  auto alias = aliases.find(name);
  KeySym symbol = XStringToKeysym(alias != aliases.end() ? alias->second.c_str() : name.c_str());
  if (symbol == NoSymbol) throw DesktopError("no key is named \"" + name + "\"");
  return symbol;
}

void sendKey(Display* display, Key key, bool down) {
  XTestFakeKeyEvent(display, key.code, down ? True : False, CurrentTime);
}

void tap(Display* display, Key key) {
  const Key shift = keyFor(display, XK_Shift_L);
  if (key.shifted) sendKey(display, shift, true);
  sendKey(display, key, true);
  sendKey(display, key, false);
  if (key.shifted) sendKey(display, shift, false);
  flush(display);
}

// The key symbol of each character of UTF-8 text.
std::vector<KeySym> symbolsOf(const std::string& text) {
  std::vector<KeySym> symbols;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned long point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (text[i + k] & 0x3F);
    i += static_cast<std::size_t>(length);
    if (point == '\n') {
      symbols.push_back(XK_Return);
    } else if (point == '\t') {
      symbols.push_back(XK_Tab);
    } else if (point < 0x100) {
      symbols.push_back(point);  // Latin-1 key symbols are the characters themselves
    } else {
      symbols.push_back(0x01000000 | point);
    }
  }
  return symbols;
}

void button(Display* display, int number, bool down) {
  XTestFakeButtonEvent(display, static_cast<unsigned int>(number), down ? True : False, CurrentTime);
}

// Waits until the server has let every button go. A window manager that
// focuses on a click holds the pointer on each press (a synchronous grab)
// until it has looked at it, then lets the press go on to the window below;
// the keyboard is not held meanwhile, so keys sent before the release is
// seen would reach the program ahead of the press, as no hand can type.
// Once the release shows, the press has gone to the program before it.
void awaitButtonsUp(Display* display) {
  constexpr unsigned kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    if ((mask & kButtons) == 0) return;
    if (std::chrono::steady_clock::now() > deadline) throw DesktopError("the X server held a pointer button down");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

void moveTo(Point point) {
  Display* display = inputDisplay();
  XTestFakeMotionEvent(display, -1, point.x, point.y, CurrentTime);
  flush(display);
}

namespace {

// `count` clicks of the button in one batch: the server takes them at once,
// so that however busy the machine, they fall within a double click's time.
void clicks(Point point, int number, int count) {
  Display* display = inputDisplay();
  moveTo(point);
  for (int i = 0; i < count; ++i) {
    button(display, number, true);
    button(display, number, false);
  }
  flush(display);
  awaitButtonsUp(display);
}

}  // namespace

void click(Point point, int number) { clicks(point, number, 1); }

void doubleClick(Point point) { clicks(point, 1, 2); }

void tripleClick(Point point) { clicks(point, 1, 3); }

void rightClick(Point point) { click(point, 3); }

void drag(Point from, Point to) {
  Display* display = inputDisplay();
  moveTo(from);
  button(display, 1, true);
  flush(display);
  // In steps, so that the program sees the pointer pass the drag threshold
  // and follows it as a hand would move it.
  constexpr int steps = 8;
  for (int step = 1; step <= steps; ++step) {
    moveTo({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
  }
  button(display, 1, false);
  flush(display);
  awaitButtonsUp(display);
}

void pressAndHold(Point point) {
  Display* display = inputDisplay();
  moveTo(point);
  button(display, 1, true);
  flush(display);
}

void releaseHeldButton() {
  Display* display = inputDisplay();
  button(display, 1, false);
  flush(display);
  awaitButtonsUp(display);
}

void click(const Element& element) { click(element.box().centre()); }

void click(const Element& element, int dx, int dy) { click(element.box().at(dx, dy)); }

void clickAtCharacter(const Element& element, int offset) {
  const Box box = element.characterBox(offset);
  if (box.width <= 0 && box.height <= 0)
    throw DesktopError("the character " + std::to_string(offset) + " is not shown");
  click(Point{box.x + 1, box.y + box.height / 2});
}

void press(const Chord& chord) {
  Display* display = inputDisplay();
  std::vector<std::string> names;
  std::size_t start = 0;
  // A "+" alone or at the end is the plus key itself.
  while (start < chord.size()) {
    std::size_t plus = chord.find('+', start + 1);
    if (plus == std::string::npos) plus = chord.size();
    names.push_back(chord.substr(start, plus - start));
    start = plus + 1;
  }
  std::vector<Key> keys;
  for (const std::string& name : names) keys.push_back(keyFor(display, symbolNamed(name == "+" ? "plus" : name)));
  // A key on the shifted level of its key code needs Shift held with it.
  const Key shift = keyFor(display, XK_Shift_L);
  const bool addShift = keys.back().shifted;
  if (addShift) sendKey(display, shift, true);
  for (const Key& key : keys) sendKey(display, key, true);
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) sendKey(display, *key, false);
  if (addShift) sendKey(display, shift, false);
  flush(display);
}

void type(const std::string& text, std::chrono::milliseconds gap) {
  Display* display = inputDisplay();
  bool first = true;
  for (KeySym symbol : symbolsOf(text)) {
    if (!first && gap.count() > 0) std::this_thread::sleep_for(gap);
    first = false;
    tap(display, keyFor(display, symbol));
  }
}

void hold(const std::string& key) {
  Display* display = inputDisplay();
  sendKey(display, keyFor(display, symbolNamed(key)), true);
  flush(display);
}

void release(const std::string& key) {
  Display* display = inputDisplay();
  sendKey(display, keyFor(display, symbolNamed(key)), false);
  flush(display);
}

}  // namespace tavro::desktop::input
