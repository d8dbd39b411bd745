#include "tavro/ui/ai/ai_bar.hpp"

#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/motion.hpp>

namespace tavro::ui {

AiBar::AiBar() {
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  set_reveal_child(false);
  card_.get_style_context()->add_class("card");
  card_.set_visible_window(true);
  card_.add_events(Gdk::BUTTON_PRESS_MASK);
  card_.signal_button_press_event().connect(sigc::mem_fun(*this, &AiBar::onCardPressed), false);
  row_.set_border_width(0);
  spinner_.set_size_request(18, 18);
  sparkle_.set_from_icon_name("starred-symbolic", Gtk::ICON_SIZE_BUTTON);
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.get_style_context()->add_class("card-title");
  detail_.set_xalign(0);
  detail_.set_ellipsize(Pango::ELLIPSIZE_END);
  detail_.get_style_context()->add_class("muted");
  detail_.set_no_show_all(true);
  platform::ui::setKey(detail_, "ai.bar.detail");
  texts_.pack_start(title_, Gtk::PACK_SHRINK);
  texts_.pack_start(detail_, Gtk::PACK_SHRINK);
  primary_.set_relief(Gtk::RELIEF_NONE);
  secondary_.set_relief(Gtk::RELIEF_NONE);
  secondary_.get_style_context()->add_class("destructive-text");
  primary_.signal_clicked().connect([this] {
    if (look_ && look_->primary.run) look_->primary.run();
  });
  secondary_.signal_clicked().connect([this] {
    if (look_ && look_->secondary.run) look_->secondary.run();
  });
  spinner_.set_no_show_all(true);
  sparkle_.set_no_show_all(true);
  row_.pack_start(spinner_, Gtk::PACK_SHRINK);
  row_.pack_start(sparkle_, Gtk::PACK_SHRINK);
  row_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_start(primary_, Gtk::PACK_SHRINK);
  row_.pack_start(secondary_, Gtk::PACK_SHRINK);
  card_.add(row_);
  add(card_);
  show_all();
}

void AiBar::show(std::optional<AiBarLook> look) {
  // A bar that stays away is left alone: nothing to lay out again.
  if (!look && !look_) return;
  set_transition_duration(
      static_cast<guint>(platform::ui::Motion::of(*this, std::chrono::milliseconds(kAppearMs)).count()));
  look_ = std::move(look);
  if (!look_) {
    // The last look stays while the bar shrinks away.
    set_reveal_child(false);
    return;
  }
  platform::ui::setKey(card_, look_->key);
  title_.set_text(look_->title);
  detail_.set_text(look_->detail.value_or(""));
  detail_.set_visible(look_->detail && !look_->detail->empty());
  spinner_.set_visible(look_->busy);
  sparkle_.set_visible(!look_->busy);
  if (look_->busy) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  platform::ui::setKey(primary_, look_->primary.key);
  primary_.set_label(look_->primary.label);
  platform::ui::setKey(secondary_, look_->secondary.key);
  secondary_.set_label(look_->secondary.label);
  set_reveal_child(true);
}

bool AiBar::onCardPressed(GdkEventButton* event) {
  if (event->button != 1 || !look_ || !look_->primary.run) return false;
  look_->primary.run();
  return true;
}

}  // namespace tavro::ui
