#pragma once

#include <gtkmm/box.h>

// Shows a tab's content; when the tab changes and motion is on, the content
// fades in and rises from 1.2 % of its height below its place over 220 ms,
// starting a third of the way in. The first appearance is not animated. The
// rise is drawn, the content laid out in its place throughout, so no frame of
// the animation lays the page out again.
namespace tavro::ui {

class TabTransition : public Gtk::Box {
 public:
  explicit TabTransition(Gtk::Widget& child, int index = 0);

  void setIndex(int index);
  int index() const { return index_; }
  bool animating() const { return tickId_ != 0; }
  // 1.0 when at rest; runs from 0.35 to 1.0 during an animation.
  double value() const { return value_; }
  // How far below its place the content is drawn now, in pixels.
  int rise() const { return rise_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& clock);
  void applyValue();
  void stop();

  Gtk::Widget& child_;
  int index_;
  double value_ = 1.0;
  int rise_ = 0;
  gint64 startedAt_ = 0;
  guint tickId_ = 0;
};

// The ease-out cubic curve: fast at first, settling at the end.
double easeOutCubic(double t);

}  // namespace tavro::ui
