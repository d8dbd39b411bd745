#pragma once

#include <sigc++/connection.h>

#include <functional>
#include <vector>

namespace Gtk {
class Widget;
}  // namespace Gtk

// How the author leaves a card laid into a page (the edit toolbar, the
// reading speed): Escape typed in it, or the keyboard going to a widget
// outside `within` (the card, or the card and what opened it). Laid into the
// page rather than the window's pop-over layer, it lays out with the page.
namespace tavro::ui::write {

// Calls `escaped` for Escape in `card`, and `left` when the window's
// keyboard goes outside `within`. The card must be in its window; the
// connections end the watch.
std::vector<sigc::connection> closeWhenLeft(Gtk::Widget& card, Gtk::Widget& within, std::function<void()> escaped,
                                            std::function<void()> left);

// Whether the widget lies in a card watched so: the author opened it, and
// the keyboard in it is theirs.
bool inCard(Gtk::Widget& widget);

}  // namespace tavro::ui::write
