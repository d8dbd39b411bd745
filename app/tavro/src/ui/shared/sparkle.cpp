/*
 * Recognises a text that opens with the sparkle glyph and shows it as an icon beside the text
 * without the glyph.
 */
#include "tavro/ui/shared/sparkle.hpp"

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace tavro::ui {

namespace {
constexpr std::string_view kSparkleGlyph = "\u2728";
}  // namespace

bool startsWithSparkle(std::string_view text) { return text.starts_with(kSparkleGlyph); }

std::string withoutSparkle(std::string_view text) {
  if (!startsWithSparkle(text)) return std::string(text);
  text.remove_prefix(kSparkleGlyph.size());
  // At most one space goes with the glyph, so two spaces before a word leave one.
  if (text.starts_with(' ')) text.remove_prefix(1);
  return std::string(text);
}

Gtk::Image* makeSparkle() { return Gtk::make_managed<Gtk::Image>(kSparkleIcon, Gtk::ICON_SIZE_MENU); }

// The caller's label is given its text and packed here, so it must have no parent yet.
Gtk::Box* sparkleRow(Gtk::Label& label, std::string_view text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeSparkle(), Gtk::PACK_SHRINK);
  label.set_text(withoutSparkle(text));
  row->pack_start(label, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace tavro::ui
