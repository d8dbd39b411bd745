#pragma once

#include <gtkmm/button.h>

#include <string>

// A flat button of a contents row that paints its symbolic icon itself, the
// size and colour a button holding the icon as an image has. A change of
// state on one row of a long list (the focus moving down it) makes GTK
// restyle every widget of every row after it, so each widget a row saves is
// time saved on each such change; an image inside each of a row's buttons
// would be two more widgets a row.
namespace tavro::ui::contents {

class RowIconButton : public Gtk::Button {
 public:
  explicit RowIconButton(std::string iconName);

  void setIcon(std::string iconName);
  const std::string& iconName() const { return iconName_; }

  // The size a flat button holding an icon at button size takes.
  static int naturalWidth();
  static int naturalHeight();

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string iconName_;
};

}  // namespace tavro::ui::contents
