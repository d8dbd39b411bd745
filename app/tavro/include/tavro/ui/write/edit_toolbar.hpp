#pragma once

#include <gdkmm/rectangle.h>

#include <functional>
#include <string>
#include <vector>

namespace Gtk {
class Overlay;
class TextView;
class Widget;
}  // namespace Gtk

// The edit toolbar a long press opens over a selection: a row of buttons
// laid over the text in the page's own overlay, so that it lays out with
// the page. A toolbar of the window's pop-over layer re-lays the window out
// alone as it comes and goes, and GTK then leaves a page a hidden tab had
// changed unallocated for good (the text of the next scene at 1×1 px).
//
// The keyboard stays in the text: a key typed there does what it does
// without the toolbar, which closes first (Escape closes it alone), and
// Ctrl+Tab moves on to the toolbar's first button. There Escape closes it, and
// Ctrl+Page Up or Down close it and step to the scene before or after, as in
// the text. It follows its place as the text scrolls and closes once that is
// out of sight; it closes too when the keyboard goes elsewhere (a tab, a
// button), the text is clicked, hidden or gone; a click anywhere else does
// what it does without the toolbar.
namespace tavro::ui::write {

struct ToolbarButton {
  std::string label;
  std::string key;
  std::function<void()> action;
  bool closes = true;  // the toolbar closes before the action runs
};

// Shows the toolbar over the place `over` gives (in the text's own
// coordinates, asked again as the text scrolls), in place of one the text
// showed before, with the buttons `buttons` gives for the selection as it
// is: asked again when an action that keeps the toolbar (Select all, or
// Ctrl+A or Ctrl+/ in the text) has changed the selection.
void showEditToolbar(Gtk::TextView& text, Gtk::Overlay& area, std::function<Gdk::Rectangle()> over,
                     std::function<std::vector<ToolbarButton>()> buttons);

}  // namespace tavro::ui::write
