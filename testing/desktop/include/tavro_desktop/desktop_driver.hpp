#pragma once

// Drives the real program on the display the test runs on: starts
// tavro_runner with a scratch home, sends it real X input (XTEST) and reads
// it back through its accessibility tree (AT-SPI), as an author's hands and
// an assistive tool do. Every wait polls the tree or the files with a
// deadline; nothing sleeps for a fixed time.
//
// Failures are thrown as DesktopError, whose text says what was awaited and
// what the program showed instead; GoogleTest reports it as the failure.
//
// The tree is read with plain D-Bus calls on the accessibility bus, one
// call a question, so the test process holds no cache that could go stale
// and handles no events between its calls. The header holds no D-Bus, GLib
// or X type, so a test file includes it cheaply.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavro_desktop/patience.hpp"

namespace tavro::desktop {

class DesktopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a wait looks for. Empty fields match anything; `showing` asks for
// an object on screen (hidden stack pages keep their objects in the tree).
struct Query {
  std::string id;        // the ATK accessible id (a keyed widget's key)
  std::string name;      // the accessible name, exactly
  std::string role;      // the role's name as AT-SPI spells it: "push button", "text", "menu item"
  std::string idPrefix;  // an id that starts so ("doc-")
  bool showing = true;
  bool focused = false;

  static Query byId(std::string value) {
    Query query;
    query.id = std::move(value);
    return query;
  }
  static Query byIdPrefix(std::string value) {
    Query query;
    query.idPrefix = std::move(value);
    return query;
  }
  static Query byName(std::string value) {
    Query query;
    query.name = std::move(value);
    return query;
  }
  static Query byRole(std::string value) {
    Query query;
    query.role = std::move(value);
    return query;
  }
  Query& withName(std::string value) {
    name = std::move(value);
    return *this;
  }
  Query& withRole(std::string value) {
    role = std::move(value);
    return *this;
  }
  Query& anywhere() {
    showing = false;
    return *this;
  }
  std::string describe() const;
};

struct Point {
  int x = 0;
  int y = 0;
};

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Point centre() const { return {x + width / 2, y + height / 2}; }
  Point at(int dx, int dy) const { return {x + dx, y + dy}; }
  // A control just shown reads as one pixel at the window's corner until
  // the window lays it out.
  bool laidOut() const { return width > 1 && height > 1; }
};

struct Range {
  int start = 0;
  int end = 0;
  bool operator==(const Range&) const = default;
};

// Where a ranged object (a scroll bar, a slider) stands between its bounds;
// a scroll bar's maximum is the furthest its page can be scrolled.
struct Value {
  double current = 0;
  double minimum = 0;
  double maximum = 0;
};

// One object of the program's accessibility tree, named by the program's
// bus name and the object's path. Reads go to the program each time, so a
// value read after a wait is current; an object that has gone reads as
// empty.
class Element {
 public:
  Element() = default;
  Element(std::string bus, std::string path) : bus_(std::move(bus)), path_(std::move(path)) {}

  explicit operator bool() const { return !path_.empty(); }
  const std::string& bus() const { return bus_; }
  const std::string& path() const { return path_; }
  bool operator==(const Element&) const = default;

  std::string id() const;
  std::string name() const;
  std::string role() const;  // "push button", "text", ...
  bool showing() const;
  bool focused() const;
  bool editable() const;
  bool sensitive() const;
  bool checked() const;
  // A window: whether it has the keyboard (the window manager's focus).
  bool active() const;
  // Every state's name ("focused", "editable", ...), for messages.
  std::vector<std::string> states() const;

  // Where it lies on the screen.
  Box box() const;
  // Text objects: the whole text (UTF-8), the caret's character offset, the
  // selection (start == end without one), the screen box of one character
  // and the attributes at an offset ("style" -> "italic", "weight" -> "700").
  std::string text() const;
  int caret() const;
  Range selection() const;
  Box characterBox(int offset) const;
  std::string attribute(int offset, const std::string& name) const;
  // Ranged objects: where they stand; none for other objects.
  std::optional<Value> value() const;

  // Does the object's accessible action of that name ("click"), as a
  // screen reader does when its user activates a control; throws when the
  // object has no such action or the program refuses it.
  void doAction(const std::string& action) const;

  std::vector<Element> children() const;
  // Every object at and below this one that matches, depth first.
  std::vector<Element> findAll(const Query& query) const;
  std::optional<Element> find(const Query& query) const;
  // One line per object below this one ("role id 'name' [states]"), for
  // failure messages.
  std::string dump(int depth = 48) const;

 private:
  std::uint64_t stateBits() const;

  std::string bus_;
  std::string path_;
};

// A scratch home folder for one run, removed at the end: the program finds
// its settings, data and cache folders below it and nothing of the
// machine's.
class ScratchHome {
 public:
  ScratchHome();
  ~ScratchHome();
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The keyring the program finds: gnome-keyring's daemon, started for it in
// its home, as an author's desktop runs it, with the platform's prompter
// (gcr) there to ask the author whenever something needs the keyring.
enum class Keyring {
  unlocked,  // a default keyring, made and unlocked before the program starts
  none,      // no keyring made yet, as in a new author's home
  locked,    // the keyring an earlier program of the home had, locked, as after a new login
};

// Stores a secret of the program's own (its schema, under that key) in the
// default keyring of the running program's home, which must be unlocked:
// what another copy of the program, or a keyring tool, left there.
void storeInKeyring(const std::string& key, const std::string& secret);

struct StartOptions {
  explicit StartOptions(std::string homeFolder) : home(std::move(homeFolder)) {}
  Keyring keyring = Keyring::unlocked;
  std::string home;                                              // HOME for the program
  std::vector<std::string> arguments;                            // after the program's path
  std::vector<std::pair<std::string, std::string>> environment;  // extra variables
  std::string program;                                           // empty: the runner this build made
};

// The keys of a chord as xdotool spells them: "ctrl+z", "shift+Home",
// "Return", "ctrl+Next".
using Chord = std::string;

class KeyringDaemon;

// How long a program may take to end after its windows were asked to close.
inline constexpr Deadline kEndDeadline{5000};

// One running tavro_runner. Destroying it closes a program still running as
// close() does, saying how long it took to end, and kills it (SIGKILL) when
// it has not ended within kEndDeadline, saying so; then each fault that
// GLib or a library on it logged in its output (tavro_testing's
// glib_fault_lines.hpp: a critical, a warning of GObject's, GTK's or GDK's,
// an error of a task nobody handled) fails the test.
//
// A window of any other program (the keyring's prompt, say), or the
// keyring's prompter on the bus, fails every wait at once with a message
// naming it, unless the test awaits one with waitForOtherWindow.
class Program {
 public:
  explicit Program(StartOptions options);
  explicit Program(const ScratchHome& home) : Program(StartOptions(home.path())) {}
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  long pid() const { return pid_; }
  bool running();
  // What the program wrote on stdout and stderr so far.
  std::string output() const;

  // The program's application object on the accessibility bus, once it is
  // there (waits).
  Element application(Deadline deadline = kDefaultDeadline);
  // Waits until one of the program's windows shows an object that matches,
  // and returns it.
  Element waitFor(const Query& query, Deadline deadline = kDefaultDeadline);
  // Waits until nothing on screen matches.
  void waitUntilGone(const Query& query, Deadline deadline = kDefaultDeadline);
  // Waits until the object that has the keyboard focus matches, and returns it.
  Element waitForFocus(const Query& query, Deadline deadline = kDefaultDeadline);
  // The object with the keyboard focus, if any.
  std::optional<Element> focus();
  // Waits until the condition holds (polled), failing with `what`.
  void waitUntil(const std::function<bool()>& condition, const std::string& what, Deadline deadline = kDefaultDeadline);
  // Waits until the object is laid out and stays where it is for a while
  // (a page still filling in moves what lies below), and returns where it
  // lies: a click there meets it.
  Box waitUntilSettled(const Element& element, const std::string& what, Deadline deadline = kDefaultDeadline);
  // The same for a place looked up at each look (an object that a page may
  // make anew); an empty box while it is not where it can be clicked.
  Box waitUntilSettled(const std::function<Box()>& place, const std::string& what,
                       Deadline deadline = kDefaultDeadline);
  // The same for the control a query finds, once one and the same object
  // has stayed there that long: a screen that makes itself anew as its
  // sources arrive puts a new object in the old one's place, and a click
  // whose press and release meet two of them clicks neither.
  Box waitUntilSettled(const Query& control, const std::string& what, Deadline deadline = kDefaultDeadline);
  // Waits until a click on the control a query finds would meet it as an
  // author's does once the program has settled: it lies in the window that
  // has the keyboard (no prompt or sheet stands over its window, and the
  // window manager has given the window back the keyboard once one went),
  // it takes input, and one and the same object has stayed at one place
  // for a while (a page that is changing remakes and moves its controls).
  // Returns where it lies. Controls found the moment they show after a
  // sheet, prompt or page change are clicked through it.
  Box waitUntilClickable(const Query& control, const std::string& what, Deadline deadline = kDefaultDeadline);
  // Clicks the middle of the control once waitUntilClickable has it.
  void click(const Query& control, Deadline deadline = kDefaultDeadline);
  // Waits until the element's text equals `text`.
  void waitForText(const Element& element, const std::string& text, Deadline deadline = kDefaultDeadline);
  // Brings the control into the view of the page (by its key) with the
  // mouse wheel where the page scrolls, each turn waiting for the page to
  // move, and clicks it once it stays in view.
  void clickInView(const Query& control, const std::string& page);
  // Waits until a window of another program shows (a prompt of the
  // platform, say) and returns its title and class.
  std::string waitForOtherWindow(Deadline deadline = kDefaultDeadline);
  // Waits until no window of another program shows and the keyring's
  // prompter has left the bus (it stays a while after its last prompt), as
  // once the author has answered a prompt.
  void waitUntilOtherProgramsGone(Deadline deadline = kDefaultDeadline);

  // The program's top-level X windows, mapped, oldest first.
  std::vector<unsigned long> windows();
  // Waits for a first window, raises it and gives it the keyboard, as a
  // click on it in the window manager would.
  void activate(Deadline deadline = kDefaultDeadline);
  void activate(unsigned long window, Deadline deadline = kDefaultDeadline);
  // Asks the window manager to size the window so, as a pager would; the
  // window keeps to the least size its content asks for.
  void resize(unsigned long window, int width, int height);

  // Asks every window to close, newest first (the window manager's close button), and
  // waits for the process to end; returns its exit status (-1 for a signal).
  // Says on the test's output how long the program took to end.
  int close(Deadline deadline = kDefaultDeadline);
  // Asks one window to close.
  void closeWindow(unsigned long window);
  // Ends the process at once (SIGKILL), as a crash or a power cut would.
  void kill();
  // Waits for the process to end; returns its exit status (-1 for a signal).
  int waitForExit(Deadline deadline = kDefaultDeadline);

 private:
  std::string describeScreen();
  // The window of another program, or the platform's prompter, that has
  // come up, described; none while there is none.
  std::optional<std::string> otherProgramShowing();

  std::unique_ptr<KeyringDaemon> keyring_;
  bool awaitingOther_ = false;
  std::optional<std::chrono::milliseconds> timeToEnd_;
  long pid_ = 0;
  std::optional<int> status_;
  std::string endedBy_;  // the signal that ended it, if one did
  std::string outputPath_;
};

// What the screen shows in a box, as the author sees it (every window
// drawn over it included): one 0xRRGGBB a pixel, row after row.
std::vector<std::uint32_t> screenPixels(const Box& box);

// Real input through the X server's test extension, to whatever window has
// the pointer or the keyboard: the events reach the program exactly as a
// mouse and keyboard's do. Each call returns once the X server has taken
// the events, and a click or a drag once the server has let its buttons go
// (past the window manager's look at each press), so that keys sent next
// come after it as a hand's would; the program handles them in its own
// time, so a test then waits on what it shows.
namespace input {

void moveTo(Point point);
void click(Point point, int button = 1);
void doubleClick(Point point);
void tripleClick(Point point);
void rightClick(Point point);
// Presses at `from`, moves there in steps, releases at `to`.
void drag(Point from, Point to);
// A long press: the left button held down at the point, for as long as the
// test waits on what the press shows, then let go.
void pressAndHold(Point point);
void releaseHeldButton();
// Clicks in the middle of an element, or at an offset from its corner.
void click(const Element& element);
void click(const Element& element, int dx, int dy);
// Clicks just before the character at `offset` of a text element.
void clickAtCharacter(const Element& element, int offset);

// Presses and releases a chord: "ctrl+z", "shift+Tab", "Return".
void press(const Chord& chord);
// Types the text (UTF-8; "\n" as Return), one key press per character,
// `gap` apart (none: as fast as the server takes them).
void type(const std::string& text, std::chrono::milliseconds gap = std::chrono::milliseconds{0});
// Holds a key down (by name, "shift") or releases it.
void hold(const std::string& key);
void release(const std::string& key);

}  // namespace input

// The display the test runs on, once for the whole test program: a window
// manager (openbox) for focus and activation, and a private session bus
// with its accessibility bus, so that nothing of the machine's desktop is
// read or changed. Program starts it; a test may call it first to fail
// early with a clear message.
void startDesktop();

// The scroll bar that moves a page up and down: the vertical one of the
// page's outermost scroll pane (a list inside it may have its own).
std::optional<Element> verticalScrollBar(const Element& page);

// The runner this build made (set at build time).
std::string runnerPath();

// The whole text of a file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Every regular file below the folder whose name ends so (".md").
std::vector<std::string> filesBelow(const std::string& folder, const std::string& ending);

}  // namespace tavro::desktop
