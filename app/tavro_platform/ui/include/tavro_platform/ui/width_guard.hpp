#pragma once

#include <gtkmm/bin.h>

// Where pages and sheets meet their window: a holder that passes up no
// width from what it holds. It asks its window for at most kGuardedWidth
// pixels, however wide its child asks to be, and lays the child out in the
// width it is given, never wider, cut at its edges. So a view that forgets
// to bound a text from a file clips it rather than widening the window or
// asking X for a surface wider than it can make.
namespace tavro::platform::ui {

// The narrowest window the screens are laid out for: narrower, a tab's
// bar of controls and Contents' rows would be cut at the window's edge.
inline constexpr int kGuardedWidth = 400;

class WidthGuard : public Gtk::Bin {
 public:
  WidthGuard();

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

}  // namespace tavro::platform::ui
