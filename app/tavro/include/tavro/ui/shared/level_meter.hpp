#pragma once

#include <gtkmm/drawingarea.h>

// A microphone's level as a rounded bar: a faint track, filled from the left
// to the level, in the alarm colour when the sound clips.
namespace tavro::ui {

class LevelMeter final : public Gtk::DrawingArea {
 public:
  LevelMeter();

  // value 0…1 (clamped); alarm draws the filled part in red.
  void setLevel(double value, bool alarm = false);
  double value() const { return value_; }
  bool alarm() const { return alarm_; }

 private:
  bool draw(const Cairo::RefPtr<Cairo::Context>& context);

  double value_ = 0;
  bool alarm_ = false;
};

}  // namespace tavro::ui
