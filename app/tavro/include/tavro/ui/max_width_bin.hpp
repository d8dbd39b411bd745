#pragma once

#include <gtkmm/bin.h>

// Holds one child, centred and at most maxWidth wide (no limit at 0).
namespace tavro::ui {

class MaxWidthBin : public Gtk::Bin {
 public:
  explicit MaxWidthBin(int maxWidth);
  void setMaxWidth(int maxWidth);
  int maxWidth() const { return maxWidth_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  int maxWidth_;
};

}  // namespace tavro::ui
