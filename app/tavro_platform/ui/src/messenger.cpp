#include "tavro_platform/ui/messenger.hpp"

#include "tavro_platform/ui/keyed.hpp"
#include "tavro_platform/ui/long_words.hpp"
#include "tavro_platform/ui/motion.hpp"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>

#include <algorithm>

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

void Messenger::dismiss(const std::string& key) {
  std::erase_if(waiting_, [&](const SnackBar& bar) { return bar.key == key; });
  if (!current_ || currentKey_ != key) return;
  dismissCurrent();
  showNext();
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
  if (bar.busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(16, 16);
    spinWhileShown(*spinner);
    box->pack_start(*spinner, Gtk::PACK_SHRINK);
  }
  auto* label = keyed(Gtk::make_managed<Gtk::Label>(bar.text), key + ".text");
  breakLongWords(*label);
  label->set_xalign(0);
  box->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  if (!bar.actionLabel.empty()) {
    auto* action =
        keyed(Gtk::make_managed<Gtk::Button>(bar.actionLabel), bar.actionKey.empty() ? key + ".action" : bar.actionKey);
    action->set_relief(Gtk::RELIEF_NONE);
    // The bar goes with the click: the keyboard stays where the author
    // was, rather than going with the button to nowhere.
    action->set_focus_on_click(false);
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
  makeRoomFor(*box);
  current_ = box;
  currentText_ = bar.text;
  currentKey_ = bar.key;
  timer_ = clock_.startTimer(bar.duration, [this] {
    dismissCurrent();
    showNext();
  });
}

// The bar sits above the content, never over its last line: the content
// gives up the bar's height at its bottom while the bar shows.
void Messenger::makeRoomFor(Gtk::Widget& bar) {
  Gtk::Widget* content = host_->get_child();
  if (!content) return;
  int minimumWidth = 0, naturalWidth = 0;
  bar.get_preferred_width(minimumWidth, naturalWidth);
  int width = std::max(minimumWidth, std::min(naturalWidth, host_->get_allocated_width()));
  int minimumHeight = 0, naturalHeight = 0;
  bar.get_preferred_height_for_width(width, minimumHeight, naturalHeight);
  if (!roomMade_) contentMargin_ = content->get_margin_bottom();
  roomMade_ = true;
  makeRoom(naturalHeight);
  // Measured before the window has its width (as at start), a wrapping text
  // asks for the height of a word to a line: the room follows the height the
  // bar is then given, set after that layout rather than inside it.
  bar.signal_size_allocate().connect([this, &bar](Gtk::Allocation&) {
    roomFit_.disconnect();
    roomFit_ = Glib::signal_idle().connect([this, &bar] {
      // Measured sizes count the margins; an allocation does not.
      if (roomMade_) makeRoom(bar.get_margin_top() + bar.get_allocated_height() + bar.get_margin_bottom());
      return false;
    });
  });
}

void Messenger::makeRoom(int barHeight) {
  Gtk::Widget* content = host_ ? host_->get_child() : nullptr;
  if (!content) return;
  const int margin = contentMargin_ + barHeight + kGapAboveBar;
  if (content->get_margin_bottom() != margin) content->set_margin_bottom(margin);
}

void Messenger::giveRoomBack() {
  if (!roomMade_) return;
  roomMade_ = false;
  if (Gtk::Widget* content = host_ ? host_->get_child() : nullptr) content->set_margin_bottom(contentMargin_);
}

void Messenger::dismissCurrent() {
  timer_.reset();
  roomFit_.disconnect();
  if (current_ && host_) host_->Gtk::Container::remove(*current_);
  giveRoomBack();
  current_ = nullptr;
  currentText_.clear();
  currentKey_.clear();
}

}  // namespace tavro::platform::ui
