#include "tavro/ui/ai/ai_error_banner.hpp"

#include "changed_text.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/window.h>

namespace tavro::ui {

AiErrorBanner::AiErrorBanner(const std::string& key, const std::string& addCreditsKey,
                             std::function<void(Gtk::Window&)> openCredits)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  platform::ui::setKey(*this, key);
  get_style_context()->add_class("banner");
  get_style_context()->add_class("red");
  error_.set_xalign(0);
  error_.set_line_wrap(true);
  error_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  platform::ui::setKey(addCredits_, addCreditsKey);
  addCredits_.set_halign(Gtk::ALIGN_START);
  addCredits_.set_no_show_all(true);
  addCredits_.signal_clicked().connect([this, openCredits = std::move(openCredits)] {
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    if (openCredits && window) openCredits(*window);
  });
  pack_start(error_, Gtk::PACK_SHRINK);
  pack_start(addCredits_, Gtk::PACK_SHRINK);
  error_.show();
  set_no_show_all(true);
}

void AiErrorBanner::follow(const std::optional<std::string>& error, bool insufficientCredits) {
  set_visible(error.has_value());
  setChangedText(error_, error.value_or(""));
  addCredits_.set_visible(error && insufficientCredits);
}

}  // namespace tavro::ui
