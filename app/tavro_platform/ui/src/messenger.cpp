#include "tavro_platform/ui/messenger.hpp"

#include "tavro_platform/ui/keyed.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

namespace tavro::platform::ui {

Messenger::Messenger(Clock& clock) : clock_(clock) {}

Messenger::~Messenger() { detach(); }

void Messenger::attach(Gtk::Overlay& host) {
  detach();
  host_ = &host;
}

void Messenger::detach() {
  clear();
  host_ = nullptr;
}

void Messenger::show(SnackBar bar) {
  if (!host_) return;
  waiting_.push_back(std::move(bar));
  if (!current_) showNext();
}

void Messenger::clear() {
  waiting_.clear();
  dismissCurrent();
}

std::string Messenger::showing() const { return current_ ? currentText_ : ""; }

void Messenger::showNext() {
  if (waiting_.empty() || !host_) return;
  SnackBar bar = std::move(waiting_.front());
  waiting_.pop_front();

  const std::string key = bar.key.empty() ? "messenger.snackBar" : bar.key;
  auto* box = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12), key);
  box->get_style_context()->add_class("snack-bar");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_END);
  box->set_margin_bottom(16);
  auto* label = keyed(Gtk::make_managed<Gtk::Label>(bar.text), key + ".text");
  label->set_line_wrap(true);
  label->set_xalign(0);
  box->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  if (!bar.actionLabel.empty()) {
    auto* action = keyed(Gtk::make_managed<Gtk::Button>(bar.actionLabel),
                         bar.actionKey.empty() ? key + ".action" : bar.actionKey);
    action->set_relief(Gtk::RELIEF_NONE);
    action->signal_clicked().connect([this, onAction = bar.onAction] {
      // Dismiss first: the action may show a bar of its own.
      dismissCurrent();
      if (onAction) onAction();
      showNext();
    });
    box->pack_end(*action, Gtk::PACK_SHRINK);
  }
  box->show_all();
  host_->add_overlay(*box);
  current_ = box;
  currentText_ = bar.text;
  timer_ = clock_.startTimer(bar.duration, [this] {
    dismissCurrent();
    showNext();
  });
}

void Messenger::dismissCurrent() {
  timer_.reset();
  if (current_ && host_) host_->Gtk::Container::remove(*current_);
  current_ = nullptr;
  currentText_.clear();
}

}  // namespace tavro::platform::ui
