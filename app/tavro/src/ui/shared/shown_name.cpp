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

}  // namespace

void showName(Gtk::Label& label, std::string_view name, int widestChars) {
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  label.set_single_line_mode(true);
  label.set_max_width_chars(widestChars);
  const std::string shown =
      platform::shownInSentence(name, kLaidOutPerColumnCharacter * static_cast<std::size_t>(std::max(widestChars, 1)));
  if (label.get_text().raw() != shown) label.set_text(shown);
  setTooltipWhereCut(label, std::string(name));
}

Gtk::Label* nameLabel(std::string_view name, int widestChars) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  showName(*label, name, widestChars);
  return label;
}

void showButtonLabelAsName(Gtk::Button& button, int widestChars) {
  if (auto* label = dynamic_cast<Gtk::Label*>(button.get_child()))
    showName(*label, button.get_label().raw(), widestChars);
}

}  // namespace tavro::ui
