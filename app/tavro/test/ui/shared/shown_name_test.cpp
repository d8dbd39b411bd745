// A name from a file on one line within its column: however long it is,
// the label asks for no more than its column, and its tooltip, which shows
// only where the name is cut, holds at most what fits the screen.
#include "tavro/ui/shared/shown_name.hpp"

#include "../view_test_support.hpp"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <string>

namespace tavro::ui {
namespace {

// Whether the label shows a tooltip when the pointer rests on it.
bool showsTooltip(Gtk::Label& label) {
  GtkTooltip* tooltip = GTK_TOOLTIP(g_object_new(GTK_TYPE_TOOLTIP, nullptr));
  gboolean shown = FALSE;
  g_signal_emit_by_name(label.gobj(), "query-tooltip", 1, 1, FALSE, tooltip, &shown);
  g_object_unref(tooltip);
  return shown;
}

TEST(ShownName, AsksForNoMoreThanItsColumnAndShowsATooltipOnlyWhereCut) {
  testing::ensureGtk();
  struct Case {
    const char* what;
    std::string name;
    int columnWidth;
    bool tooltip;
  };
  const Case cases[] = {
      {"a short name in a wide column", "Hot", 400, false},
      {"a short name in a column narrower than it", "Hotter than the sun at noon", 40, true},
      {"39,000 letters", std::string(39'000, 'w'), 400, true},
      {"39,000 wide characters",
       [] {
         std::string wide;
         for (int i = 0; i < 39'000; ++i) wide += "字";
         return wide;
       }(),
       400, true},
  };
  Gtk::Label measure;
  measure.set_width_chars(kNameWidthChars);
  int columnMinimum = 0;
  int columnNatural = 0;
  measure.get_preferred_width(columnMinimum, columnNatural);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Gtk::Window window;
    Gtk::Box column;
    window.add(column);
    Gtk::Label* label = nameLabel(c.name);
    column.pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    int minimum = 0;
    int natural = 0;
    label->get_preferred_width(minimum, natural);
    EXPECT_LE(natural, columnNatural);
    EXPECT_LE(minimum, columnNatural);
    testing::settleAt(window, c.columnWidth, 40);
    EXPECT_EQ(showsTooltip(*label), c.tooltip);
  }
}

// A name of many lines (a synopsis pasted with its breaks) shows on one
// line, as tall as a one-line name, its lines run on with spaces.
TEST(ShownName, ANameOfManyLinesShowsOnOne) {
  testing::ensureGtk();
  std::string lines;
  for (int i = 0; i < 80; ++i) lines += "Line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  lines += "A\u2028B";
  Gtk::Box holder;
  Gtk::Label* oneLine = nameLabel("Line 0");
  Gtk::Label* many = nameLabel(lines);
  holder.pack_start(*oneLine);
  holder.pack_start(*many);
  int oneLineHeight = 0;
  int manyHeight = 0;
  int natural = 0;
  oneLine->get_preferred_height(oneLineHeight, natural);
  many->get_preferred_height(manyHeight, natural);
  EXPECT_EQ(manyHeight, oneLineHeight);
  EXPECT_TRUE(many->get_text().raw().starts_with("Line 0 Line 1 Line 2 ")) << many->get_text().raw().substr(0, 40);
  EXPECT_EQ(many->get_text().raw().find_first_of("\r\n"), std::string::npos);
}

// A button's label beside its image is shown as a name too, and the name
// a screen reader says for the button is the one shown.
TEST(ShownName, AButtonsLabelBesideItsImageIsShownAsAName) {
  testing::ensureGtk();
  Gtk::Window window;
  Gtk::Button button("Hear " + std::string(39'000, 'm'));
  button.set_image_from_icon_name("media-playback-start-symbolic");
  button.set_always_show_image(true);
  window.add(button);
  showButtonLabelAsName(button);
  int minimum = 0;
  int natural = 0;
  button.get_preferred_width(minimum, natural);
  EXPECT_LT(natural, 1'000);
  const std::string spoken = button.get_accessible()->get_name();
  EXPECT_TRUE(spoken.starts_with("Hear mmm")) << spoken.substr(0, 40);
  EXPECT_LT(spoken.size(), 200u);
}

}  // namespace
}  // namespace tavro::ui
