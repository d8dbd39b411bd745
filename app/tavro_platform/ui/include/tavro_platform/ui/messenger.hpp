#pragma once

#include "tavro_platform/async/clock.hpp"

#include <sigc++/connection.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Gtk {
class Overlay;
class Widget;
}  // namespace Gtk

// Snack bars: short messages at the bottom of the window, one at a time,
// each shown for its duration and then the next. The application holds one
// messenger; anything outside a screen's own state that must reach the
// author goes through it. A host overlay shows them; without one, messages
// are dropped. While a bar shows, the host's content ends above it, so the
// bar covers nothing.
//
// Keys: a bar's own key when it has one, else "messenger.snackBar"; its
// text has that key plus ".text"; its action its actionKey, else the bar's
// key plus ".action".
namespace tavro::platform::ui {

struct SnackBar {
  explicit SnackBar(std::string text, std::chrono::milliseconds duration = std::chrono::seconds(4))
      : text(std::move(text)), duration(duration) {}
  SnackBar(std::string text, std::string actionLabel, std::function<void()> onAction,
           std::chrono::milliseconds duration = std::chrono::seconds(4))
      : text(std::move(text)), actionLabel(std::move(actionLabel)), onAction(std::move(onAction)), duration(duration) {}

  std::string text;
  std::string actionLabel;  // no action when empty
  std::function<void()> onAction;
  std::chrono::milliseconds duration = std::chrono::seconds(4);
  std::string key;        // the screen's key for this bar, if it names one
  std::string actionKey;  // the screen's key for its action, if it names one
  bool busy = false;      // a small spinner before the text, for work under way
};

class Messenger {
 public:
  explicit Messenger(Clock& clock);
  ~Messenger();
  Messenger(const Messenger&) = delete;
  Messenger& operator=(const Messenger&) = delete;

  // The overlay the bars show in, usually the one around the router's
  // widget; the host must outlive the messenger or be detached first.
  void attach(Gtk::Overlay& host);
  void detach();
  bool hasHost() const { return host_ != nullptr; }

  void show(SnackBar bar);
  // Removes the bar that shows and every waiting one.
  void clear();
  // Removes the bars with that key, showing or waiting; the next one shows.
  void dismiss(const std::string& key);

  // The text of the bar that shows; empty when none shows.
  std::string showing() const;

 private:
  void showNext();
  void dismissCurrent();
  void makeRoomFor(Gtk::Widget& bar);
  void makeRoom(int barHeight);
  void giveRoomBack();

  static constexpr int kGapAboveBar = 8;

  Clock& clock_;
  Gtk::Overlay* host_ = nullptr;
  Gtk::Widget* current_ = nullptr;
  std::string currentText_;
  std::string currentKey_;
  std::unique_ptr<Timer> timer_;
  std::deque<SnackBar> waiting_;
  bool roomMade_ = false;
  int contentMargin_ = 0;  // the content's own bottom margin, given back
  sigc::connection roomFit_;  // the room fitted to the bar as laid out
};

}  // namespace tavro::platform::ui
