#include "tavro/ui/shared/shown_name.hpp"

#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include <tavro_platform/text/paragraph_length.hpp>

#include <algorithm>
#include <string>

namespace tavro::ui {

namespace {

// More of a name than its widest column shows: a quarter of an average
// character is narrower than all but the narrowest letters.
constexpr std::size_t kLaidOutPerColumnCharacter = 4;

// The name's lines run on as one, a space where each line ended: a
// synopsis or a title pasted with its line breaks shows on its one line.
std::string inOneLine(std::string_view text) {
  static constexpr std::string_view kLineSeparator = "\u2028";
  static constexpr std::string_view kParagraphSeparator = "\u2029";
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (text[i] == '\r' && rest.starts_with("\r\n")) continue;
    if (rest.starts_with(kLineSeparator) || rest.starts_with(kParagraphSeparator)) {
      line += ' ';
      i += kLineSeparator.size() - 1;
    } else {
      line += text[i] == '\n' || text[i] == '\r' ? ' ' : text[i];
    }
  }
  return line;
}

}  // namespace

void showName(Gtk::Label& label, std::string_view name, int widestChars) {
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  label.set_single_line_mode(true);
  label.set_max_width_chars(widestChars);
  const std::string shown = inOneLine(
      platform::shownInSentence(name, kLaidOutPerColumnCharacter * static_cast<std::size_t>(std::max(widestChars, 1))));
  if (label.get_text().raw() != shown) label.set_text(shown);
  setTooltipWhereCut(label, std::string(name));
}

Gtk::Label* nameLabel(std::string_view name, int widestChars) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  showName(*label, name, widestChars);
  return label;
}

namespace {

// The button's label: its child, or beside its image in the child.
Gtk::Label* labelOf(Gtk::Widget* child) {
  if (auto* label = dynamic_cast<Gtk::Label*>(child)) return label;
  auto* container = dynamic_cast<Gtk::Container*>(child);
  if (!container) return nullptr;
  for (Gtk::Widget* inside : container->get_children()) {
    if (Gtk::Label* label = labelOf(inside)) return label;
  }
  return nullptr;
}

}  // namespace

void showButtonLabelAsName(Gtk::Button& button, int widestChars) {
  if (Gtk::Label* label = labelOf(button.get_child())) showName(*label, button.get_label().raw(), widestChars);
}

}  // namespace tavro::ui
