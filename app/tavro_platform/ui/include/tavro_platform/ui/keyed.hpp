#pragma once

#include <string>

namespace Gtk {
class Widget;
}

// Keys name the controls and regions of the screens ("tab.manage",
// "prompt.ok"). A key is set as the widget's name, which tests search by, and
// as its accessible id, which accessibility tools read.
namespace tavro::platform::ui {

void setKey(Gtk::Widget& widget, const std::string& key);

// The key as tests and accessibility tools find it, leaving the widget's
// name (its style id) as it is: for a row of a long list whose key changes
// with what it shows, since GTK restyles every later sibling of a widget
// whose name changes.
void setKeyKeepingName(Gtk::Widget& widget, const std::string& key);

// The name a screen reader says for a control that shows no text of its
// own (an icon button, a check box, a text area), as its label would be.
void setAccessibleName(Gtk::Widget& widget, const std::string& name);

// The key of a widget; empty when it has none.
std::string keyOf(const Gtk::Widget& widget);

// Sets the key and hands the widget back, for use where it is made.
template <typename W>
W* keyed(W* widget, const std::string& key) {
  setKey(*widget, key);
  return widget;
}

}  // namespace tavro::platform::ui

namespace tavro::platform::ui {

// The first widget with that key at or below root, depth first, or null.
Gtk::Widget* findKeyed(Gtk::Widget& root, const std::string& key);
// The same among the widgets on the screen (mapped) only.
Gtk::Widget* findKeyedMapped(Gtk::Widget& root, const std::string& key);

}  // namespace tavro::platform::ui
