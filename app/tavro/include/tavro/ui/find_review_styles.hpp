#pragma once

namespace Gtk {
class Widget;
}

// The style classes of the find and change set review screens (banners,
// chips, cards, group headings), made from the colours of the look that
// applies and remade whenever the look changes while such a screen shows.
namespace tavro::ui {

void useFindReviewStyles(Gtk::Widget& screen);

}  // namespace tavro::ui
