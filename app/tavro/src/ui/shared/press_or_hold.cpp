#include "tavro/ui/shared/press_or_hold.hpp"

#include <gtkmm/button.h>
#include <gtkmm/gesturelongpress.h>

#include <utility>

namespace tavro::ui {

namespace {

// The button's own press ends as a release there would end it (its click
// then ending the long press), before what the long press opens covers the
// button and takes that release: a button left mid-press takes the next
// tap for the release it missed.
void endButtonPress(Gtk::Button& button, Gtk::GestureLongPress& gesture) {
  const GdkEvent* press = gtk_gesture_get_last_event(GTK_GESTURE(gesture.gobj()), gesture.get_current_sequence());
  if (!press || press->type != GDK_BUTTON_PRESS) return;
  GdkEvent* release = gdk_event_copy(press);
  release->type = GDK_BUTTON_RELEASE;
  release->button.state |= GDK_BUTTON1_MASK;
  gtk_widget_event(GTK_WIDGET(button.gobj()), release);
  gdk_event_free(release);
}

}  // namespace

PressOrHold::PressOrHold(Gtk::Button& button, std::function<void()> held, std::function<void()> tapped)
    : gesture_(Gtk::GestureLongPress::create(button)) {
  // Before the button's own handling of the press, which would keep it.
  gesture_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  gesture_->signal_begin().connect([this](GdkEventSequence*) { held_ = false; });
  gesture_->signal_pressed().connect([this, &button, held = std::move(held)](double, double) {
    held_ = true;
    endButtonPress(button, *gesture_.operator->());
    held();
  });
  onButton_.push_back(button.signal_clicked().connect([this, tapped = std::move(tapped)] {
    if (!std::exchange(held_, false)) tapped();
  }));
  // Covered before the button came up: the gesture never sees that release,
  // and the next press is a press of its own.
  onButton_.push_back(button.signal_unmap().connect([this] {
    held_ = false;
    gesture_->reset();
  }));
}

PressOrHold::~PressOrHold() {
  for (sigc::connection& connection : onButton_) connection.disconnect();
}

}  // namespace tavro::ui
