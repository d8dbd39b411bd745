/*
 * Gives wrapping text a width request that doesn't depend on the text, so a long paragraph grows
 * downward instead of widening its window. The label asks for a fixed count of characters of its
 * font, the text view only for what surrounds its text, and each reports minimum and natural as
 * equal.
 */
#include "tavro_platform/ui/line_wrap.hpp"

#include <pangomm/context.h>

#include <algorithm>
#include <string>

#include "tavro_platform/text/long_runs.hpp"

namespace tavro::platform::ui {
namespace {

// What the widget's padding and border take beside its text.
int sidesOf(const Gtk::Widget& widget) {
  const Glib::RefPtr<const Gtk::StyleContext> style = widget.get_style_context();
  const Gtk::StateFlags state = style->get_state();
  const Gtk::Border padding = style->get_padding(state);
  const Gtk::Border border = style->get_border(state);
  return padding.get_left() + padding.get_right() + border.get_left() + border.get_right();
}

}  // namespace

void drawNoHyphens(Gtk::Label& label) {
  PangoAttrList* attributes = pango_attr_list_new();
  // The list takes ownership of the attribute and the label takes its own reference to the list,
  // so only the list is released here. Attributes set on the label before are replaced.
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  gtk_label_set_attributes(label.gobj(), attributes);
  pango_attr_list_unref(attributes);
}

ParagraphLabel::ParagraphLabel(std::string_view shown) : Gtk::Label(std::string(shown)) {
  set_line_wrap(true);
  set_line_wrap_mode(holdsRunTooLongToWrapAtWords(shown) ? Pango::WRAP_CHAR : Pango::WRAP_WORD_CHAR);
  set_width_chars(kNarrowestParagraphLabel);
  drawNoHyphens(*this);
}

// The width of kNarrowestParagraphLabel characters of its font, measured as
// GTK measures a label's width in characters.
void ParagraphLabel::get_preferred_width_vfunc(int& minimum, int& natural) const {
  const Glib::RefPtr<Pango::Context> context = const_cast<ParagraphLabel*>(this)->get_pango_context();
  const Pango::FontMetrics metrics = context->get_metrics(context->get_font_description(), context->get_language());
  const int character = std::max(metrics.get_approximate_char_width(), metrics.get_approximate_digit_width());
  // Multiplied in Pango units before rounding to pixels, so the rounding error isn't multiplied
  // too: 10 characters of 7578 units give 74 pixels, not 10 times 7.
  minimum = natural = PANGO_PIXELS(character * kNarrowestParagraphLabel) + sidesOf(*this);
}

void ParagraphLabel::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

ParagraphTextView::ParagraphTextView() { set_wrap_mode(Gtk::WRAP_WORD_CHAR); }

// What it asks for holding no text.
void ParagraphTextView::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // The border width lies on both sides, hence twice.
  minimum = natural =
      get_left_margin() + get_right_margin() + sidesOf(*this) + 2 * static_cast<int>(get_border_width());
}

}  // namespace tavro::platform::ui
