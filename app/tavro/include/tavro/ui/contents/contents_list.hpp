#pragma once

#include <gtkmm/listbox.h>

// The list that holds the contents tree's rows. It draws the rows the area
// being drawn meets and no others: GTK's own list goes through every row at
// each frame, which in a long draft cost a scroll more than the rows it
// shows.
namespace tavro::ui::contents {

class ContentsList : public Gtk::ListBox {
 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

}  // namespace tavro::ui::contents
