#include "tavro/ui/library/library_rows.hpp"

#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/ustring.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace tavro::ui::library {

Gtk::Label* textLabel(const std::string& text, const std::string& styleClass) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  if (!styleClass.empty()) label->get_style_context()->add_class(styleClass);
  return label;
}

Gtk::Label* titleLabel(const std::string& title, const std::string& styleClass) {
  // Even cut with an ellipsis, a label lays its whole text out.
  auto* label = textLabel(platform::withLongCharactersCut(title), styleClass);
  label->set_line_wrap(false);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  setWrappedTooltip(*label, title);
  // A screen reader is told as much as of any other long name.
  platform::ui::setAccessibleName(*label, title);
  return label;
}

namespace {

// A row's line of words wraps, between letters where one word is wider
// than the row, and is cut after a few lines: a word of a pronunciation or
// a title from a file, however long, leaves the row its width and height,
// and shows whole in the tooltip.
constexpr int kRowLines = 4;
// More characters than kRowLines lines of the widest row hold: the rest of
// a longer text is not laid out.
constexpr std::size_t kRowLaidOut = 1'000;

Gtk::Label* rowLabel(const std::string& text, const std::string& styleClass = "") {
  auto* label = textLabel(platform::shownInSentence(platform::withLongCharactersCut(text), kRowLaidOut), styleClass);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_lines(kRowLines);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  setTooltipWhereCut(*label, text);
  return label;
}

}  // namespace

Gtk::Button* actionRow(const std::string& key, const std::string& iconName, const std::string& title,
                       const std::string& subtitle, std::function<void()> action) {
  auto* row = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(), key);
  row->get_style_context()->add_class("flat");
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  if (!iconName.empty()) {
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(iconName, Gtk::ICON_SIZE_LARGE_TOOLBAR);
    line->pack_start(*icon, Gtk::PACK_SHRINK);
  }
  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  words->pack_start(*rowLabel(title), Gtk::PACK_SHRINK);
  if (!subtitle.empty()) words->pack_start(*rowLabel(subtitle, "muted"), Gtk::PACK_SHRINK);
  line->pack_start(*words, Gtk::PACK_EXPAND_WIDGET);
  row->add(*line);
  platform::ui::setAccessibleName(*row, subtitle.empty() ? title : title + ", " + subtitle);
  row->signal_clicked().connect(std::move(action));
  return row;
}

Gtk::Label* sectionHeader(const std::string& text) {
  auto* label = textLabel(Glib::ustring(text).uppercase(), "section-header");
  label->set_margin_top(16);
  label->set_margin_bottom(4);
  return label;
}

std::string initialOf(const std::string& title) {
  const Glib::ustring text(title);
  if (text.empty()) return "?";
  return Glib::ustring(1, text[0]).uppercase();
}

Gtk::Widget* initialBadge(const std::string& title, bool round) {
  auto* badge = Gtk::make_managed<Gtk::Box>();
  badge->get_style_context()->add_class("project-badge");
  if (round) badge->get_style_context()->add_class("round");
  auto* letter = Gtk::make_managed<Gtk::Label>(initialOf(title));
  letter->set_halign(Gtk::ALIGN_CENTER);
  letter->set_valign(Gtk::ALIGN_CENTER);
  badge->set_size_request(40, 40);
  badge->set_center_widget(*letter);
  badge->set_valign(Gtk::ALIGN_CENTER);
  badge->set_halign(Gtk::ALIGN_START);
  return badge;
}

}  // namespace tavro::ui::library
