#pragma once

#include <glibmm/main.h>

#include <functional>
#include <utility>

// A view's rebuild, run at most once per turn of the main loop however often
// its sources change in that turn (a download reports many times a second).
// A rebuild still pending when the view goes is dropped with it.
namespace tavro::ui {

class RedrawSoon {
 public:
  explicit RedrawSoon(std::function<void()> redraw) : redraw_(std::move(redraw)) {}
  ~RedrawSoon() { pending_.disconnect(); }
  RedrawSoon(const RedrawSoon&) = delete;
  RedrawSoon& operator=(const RedrawSoon&) = delete;

  void operator()() {
    if (waiting_) return;
    waiting_ = true;
    pending_ = Glib::signal_idle().connect([this] {
      // A change made by the rebuild itself asks for the next one.
      waiting_ = false;
      redraw_();
      return false;
    });
  }

 private:
  std::function<void()> redraw_;
  bool waiting_ = false;
  sigc::connection pending_;
};

}  // namespace tavro::ui
