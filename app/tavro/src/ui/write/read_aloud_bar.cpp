/*
 * Builds and updates the band shown while text is read aloud: a stop button, the progress, the
 * speaker's name and a speed slider that folds out below. State comes in through the holder's
 * stream, and onState redraws the parts from it; the buttons and the slider send their changes
 * back to the holder, the settings or the editor. The speed toggle, the revealer and the closers
 * must agree on whether the slider is open, which openSpeed and closeSpeed see to together. What
 * had the keyboard before the slider opened is remembered between those two.
 */
#include "tavro/ui/write/read_aloud_bar.hpp"

#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/speech/better_voices_line.hpp"
#include "tavro/ui/write/closes_when_left.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>

#include <cmath>
#include <cstdio>

namespace tavro::ui::write {

using platform::ui::keyed;

// Rounds to tenths before printing, so that a half goes up: 1.25 becomes 12.5, then 13, and shows
// as 1.3×, where printf alone would round that tie to 1.2.
std::string speedText(double rate) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f×", std::round(rate * 10.0) / 10.0);
  return text;
}

ReadAloudBar::ReadAloudBar(bloc::ReadAloudHolder& reading, bloc::SettingsCubit& settings, bloc::EditorBloc& editor,
                           bloc::PlanNotesCubit& planNotes, std::optional<bloc::SpeechSources> speech)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2),
      reading_(reading),
      settings_(settings),
      editor_(editor),
      planNotes_(planNotes),
      slider_(Gtk::ORIENTATION_HORIZONTAL) {
  keyed(this, "readAloud.bar");
  get_style_context()->add_class("write-band");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* stop = keyed(Gtk::make_managed<Gtk::Button>(), "readAloud.stop");
  stop->set_image(*Gtk::make_managed<Gtk::Image>("media-playback-stop-symbolic", Gtk::ICON_SIZE_BUTTON));
  stop->set_tooltip_text("Stop reading");
  stop->get_accessible()->set_name("Stop reading");
  stop->get_style_context()->add_class("flat");
  // The bar's buttons leave the keyboard in the text: the next key typed
  // lands there, though the bar goes as the reading stops.
  stop->set_focus_on_click(false);
  stop->signal_clicked().connect([this] { reading_.stop(editor_.state().ops); });
  row->pack_start(*stop, Gtk::PACK_SHRINK);

  keyed(&waiting_, "readAloud.waiting");
  indicator_.set_size_request(20, 20);
  indicator_.add(waiting_, "waiting");
  indicator_.add(*Gtk::make_managed<Gtk::Image>("audio-speakers-symbolic", Gtk::ICON_SIZE_BUTTON), "reading");
  row->pack_start(indicator_, Gtk::PACK_SHRINK);
  keyed(&progress_, "readAloud.progress");
  progress_.get_style_context()->add_class("muted");
  row->pack_start(progress_, Gtk::PACK_SHRINK);

  keyed(&speaker_, "readAloud.speaker");
  speaker_.get_style_context()->add_class("flat");
  speaker_.set_focus_on_click(false);
  // Kept out of show_all, because onState alone decides whether there is a speaker to show. The
  // label inside is therefore shown by itself below.
  speaker_.set_no_show_all(true);
  speakerName_.set_xalign(0);
  speaker_.add(speakerName_);
  speakerName_.show();
  speaker_.signal_clicked().connect([this] {
    // The id is read at the click, so the button opens whoever is speaking then, and does nothing
    // when nobody is.
    if (const auto& id = reading_.readAloudState().speaking) editor_.add(bloc::EditorOpenRequested("codex:" + *id));
  });
  row->pack_start(speaker_, Gtk::PACK_EXPAND_WIDGET);

  keyed(&speed_, "readAloud.speed");
  speed_.set_tooltip_text("Reading speed");
  speed_.get_style_context()->add_class("flat");
  speed_.set_focus_on_click(false);
  speedLabel_.get_style_context()->add_class("muted");
  speed_.add(speedLabel_);
  speed_.signal_toggled().connect([this] {
    // Setting the toggle from closeSpeed also fires this signal. By then the row is already
    // folded, both sides are false and the handler stops here instead of closing a second time.
    if (speed_.get_active() == speedRow_.get_reveal_child()) return;
    if (speed_.get_active()) {
      openSpeed();
    } else {
      closeSpeed(true);
    }
  });
  row->pack_end(speed_, Gtk::PACK_SHRINK);
  pack_start(*row, Gtk::PACK_SHRINK);
  speedRow_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
  speedRow_.add(*buildSpeedEntry());
  pack_start(speedRow_, Gtk::PACK_SHRINK);
  // Where the voices are known: a better engine to get, or the one now reading.
  if (speech) pack_start(*Gtk::make_managed<ui::speech::BetterVoicesLine>(*speech), Gtk::PACK_SHRINK);
  show_all();
  // Set after the children have been shown, so that a parent's later show_all cannot bring up the
  // bar while nothing plays.
  set_no_show_all(true);
  states_ = reading_.readAloudStates().listen([this](const bloc::ReadAloudState& state) { onState(state); });
  // Run once by hand, so the bar fits the state it was built in without waiting for a change.
  onState(reading_.readAloudState());
}

// The window's watch on the keyboard ends with the bar.
ReadAloudBar::~ReadAloudBar() {
  for (sigc::connection& closer : speedClosers_) closer.disconnect();
}

Gtk::Widget* ReadAloudBar::buildSpeedEntry() {
  auto* entry = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  entry->set_size_request(280, -1);
  entry->set_halign(Gtk::ALIGN_END);
  entry->set_margin_start(12);
  entry->set_margin_end(12);
  entry->set_margin_top(8);
  entry->set_margin_bottom(8);
  keyed(&speedValue_, "readAloud.speed.value");
  speedValue_.set_xalign(0);
  keyed(&slider_, "readAloud.speed.slider");
  slider_.set_range(1.0, 3.0);
  slider_.set_increments(0.1, 0.1);
  slider_.set_draw_value(false);
  // Twenty-one marks, from 1.0 at step 0 to 3.0 at step 20, one for each tenth the slider moves
  // by.
  for (int step = 0; step <= 20; ++step) slider_.add_mark(1.0 + step * 0.1, Gtk::POS_BOTTOM, "");
  slider_.get_accessible()->set_name("Reading speed");
  slider_.signal_value_changed().connect([this] {
    // onState moves the slider too, and that fires the same signal. Without this test a rate that
    // came from the state would be sent back and saved as if the user had picked it.
    if (syncing_) return;
    const double rate = slider_.get_value();
    reading_.setRate(rate);
    platform::detach(settings_.setPlaybackSpeed(rate));
  });
  entry->pack_start(speedValue_, Gtk::PACK_SHRINK);
  entry->pack_start(slider_, Gtk::PACK_SHRINK);
  entry->show_all();
  return entry;
}

void ReadAloudBar::openSpeed() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // Must be read before the slider takes the keyboard. The toggle does not take it on a click, so
  // this is usually still the text.
  Gtk::Widget* before = window ? window->get_focus() : nullptr;
  keyboardBefore_ = before ? std::make_unique<WidgetWatch>(*before) : nullptr;
  speedRow_.set_reveal_child(true);
  slider_.grab_focus();
  // The first callback hands the keyboard back on closing, the second leaves it where it has gone.
  speedClosers_ = closeWhenLeft(
      speedRow_, *this, [this] { closeSpeed(true); }, [this] { closeSpeed(false); });
}

// Also runs when the row is already closed, as onState calls it whenever nothing plays; there is
// then nothing to disconnect, and folding and untoggling change nothing.
void ReadAloudBar::closeSpeed(bool keyboardBack) {
  for (sigc::connection& closer : speedClosers_) closer.disconnect();
  speedClosers_.clear();
  // Asked before the row folds, since folding could itself take the keyboard from the slider.
  const bool hadKeyboard = slider_.is_focus();
  // Has to come before the toggle is released: the toggle's handler compares the two and would
  // call back in here if the row still counted as open.
  speedRow_.set_reveal_child(false);
  speed_.set_active(false);
  if (!keyboardBack || !hadKeyboard) return;
  // The remembered widget may have gone or been hidden meanwhile; the speed button then takes the
  // keyboard in its place.
  Gtk::Widget* before = keyboardBefore_ ? keyboardBefore_->shownWidget() : nullptr;
  (before ? before : static_cast<Gtk::Widget*>(&speed_))->grab_focus();
}

void ReadAloudBar::onState(const bloc::ReadAloudState& state) {
  set_visible(state.playing);
  if (!state.playing) {
    closeSpeed(false);
    return;
  }
  indicator_.set_visible_child(state.waiting ? "waiting" : "reading");
  if (state.waiting) {
    waiting_.start();
  } else {
    waiting_.stop();
  }
  // The index counts from zero, so index 0 of 12 reads "1 of 12".
  progress_.set_text(state.waiting ? "Making the voice…"
                                   : std::to_string(state.index + 1) + " of " + std::to_string(state.total));
  // The state holds only the speaker's id. If no character in the notes has that id, the name
  // stays empty and the button is hidden.
  std::optional<std::string> name;
  for (const auto& entry : planNotes_.state().codexOf("character")) {
    if (state.speaking && entry.id == *state.speaking) name = entry.name;
  }
  speaker_.set_visible(name.has_value());
  if (name) showName(speakerName_, *name + " is speaking");
  speedLabel_.set_text(speedText(state.rate));
  speedValue_.set_text("Reading speed: " + speedText(state.rate));
  syncing_ = true;
  // Only the slider is held to its range; the labels show the true rate. At 3.5 they say 3.5×
  // while the slider rests at 3.0.
  slider_.set_value(std::clamp(state.rate, 1.0, 3.0));
  syncing_ = false;
}

}  // namespace tavro::ui::write
