#pragma once

#include <glibmm/extraclassinit.h>
#include <gtkmm/drawingarea.h>

#include <optional>
#include <string>
#include <vector>

// A drawing area whose drawn items are accessible children: each item is an
// accessible object of its own with the item's key as accessible id and its
// text as name, so screen readers and tests reach what is only painted;
// each is selectable, and the chosen one says it is selected.
namespace tavro::ui {

struct DrawnItem {
  std::string key;
  std::string text;
  // The item the author has chosen, told as a selected item is.
  bool selected = false;
};

class AccessibleDrawingArea : public Glib::ExtraClassInit, public Gtk::DrawingArea {
 public:
  // The GType name of every class built on this one: a derived class names
  // it when it constructs the virtual Glib::ObjectBase, so it shares the
  // class initialisation that installs the accessible.
  static constexpr const char* kTypeName = "TavroAccessibleDrawingArea";

  AccessibleDrawingArea();
  ~AccessibleDrawingArea() override;

  // Replaces the accessible children, telling listeners what went and came.
  void setDrawnItems(const std::vector<DrawnItem>& items);
  int drawnItemCount() const { return static_cast<int>(children_.size()); }
  // The n-th child, with a new reference, or null.
  AtkObject* refDrawnItem(int index) const;
  // Where the n-th item is drawn, in the area's own coordinates, for
  // assistive tools that show or follow it; none when it is not placed.
  virtual std::optional<Gdk::Rectangle> drawnItemArea(int index) const;

 private:
  std::vector<AtkObject*> children_;  // owned references
};

}  // namespace tavro::ui
