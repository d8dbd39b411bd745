/*
 * Builds the Speech page: dictation, reading aloud, and links to the voices and engines, all in
 * one scrolling column. Changed settings pass through refresh(), which rebuilds the dictation part
 * only when voice is turned on or off and otherwise updates the controls in place. Changes in the
 * speech sources pass through refreshSpeech(). Controls write to their source, and the page
 * follows what the source then reports. When a section was asked for, scrollTick() glides the page
 * to its heading, frame by frame.
 */
#include "tavro/ui/speech/speech_screen.hpp"

#include "tavro/app/grammar_config.hpp"
#include "tavro/audio/voices/voice_subject.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/settings/microphone_section.hpp"
#include "tavro/ui/settings/settings_rows.hpp"
#include "tavro/ui/shared/wheel_passes_by.hpp"

#include <tavro_platform/async/task.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/motion.hpp>

#include <gdkmm/frameclock.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/switch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavro::ui::speech {

using platform::ui::keyed;
using settings::buttonRow;
using settings::sectionHeading;
using settings::setQuietly;
using settings::switchRow;

namespace speech_page {

constexpr double kSlowest = 1.0;
constexpr double kFastest = 3.0;
constexpr double kSpeedStep = 0.1;

// Shows one decimal, so 1.5 gives "Speed 1.5×". snprintf cuts a text too long for the buffer
// instead of writing past it.
std::string speedTitle(double speed) {
  char text[32];
  std::snprintf(text, sizeof text, "Speed %.1f\u00d7", speed);
  return text;
}

// The prefix is read from the grammar made of these same settings, so a renamed word shows here at
// once. It is converted because GTK labels take UTF-8.
std::string commandWordsSubtitle(const services::AppSettings& settings) {
  return "Say \"" + platform::toUtf8(app::grammarConfigFrom(settings).prefix()) +
         "\" before a command; rename any word";
}

// Maps 0 to 1 onto 0 to 1, slow at both ends. The halves mirror each other and meet at 0.5: a
// quarter of the time gives 4 * 0.25³ = 0.0625 of the way, and three quarters gives 1 - 0.5³ / 2 =
// 0.9375.
double easeInOutCubic(double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }

}  // namespace speech_page

using speech_page::commandWordsSubtitle;
using speech_page::easeInOutCubic;
using speech_page::kFastest;
using speech_page::kSlowest;
using speech_page::kSpeedStep;
using speech_page::speedTitle;

SpeechScreen::SpeechScreen(SpeechScreenLinks links, std::optional<SpeechSection> at)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)), at_(at) {
  platform::ui::setKey(*this, "speech.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar("Speech", &links_.router), Gtk::PACK_SHRINK);

  // Kept as a member because scrollTick() measures the heading's place and the page's height
  // against this column.
  column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  Gtk::Box* column = column_;
  platform::ui::setKeyboardPlace(*column);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(12);
  column->set_margin_bottom(24);
  dictationHeading_ = keyed(sectionHeading("Dictation"), "speech.section.dictation");
  column->pack_start(*dictationHeading_, Gtk::PACK_SHRINK);
  column->pack_start(dictationBody_, Gtk::PACK_SHRINK);
  column->pack_start(*buildReadAloud(), Gtk::PACK_SHRINK);
  column->pack_start(*buildLinks(), Gtk::PACK_SHRINK);

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(*column);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  show_all();

  // The dictation body is still empty here, since only refresh() calls buildDictation(). Both
  // calls need the widgets made above: they write to the speed controls and the engines summary
  // without a null test.
  refresh();
  refreshSpeech();
  subscriptions_.push_back(links_.settings.stream().listen([this](const services::AppSettings&) { refresh(); }));
  if (links_.speech) {
    for (auto& subscription : bloc::watchSpeech(*links_.speech, [this] { refreshSpeech(); })) {
      subscriptions_.push_back(std::move(subscription));
    }
  }
  // The glide starts with the page's first frame on the screen.
  if (at_) {
    scrollOnMap_ = scroller_.signal_map().connect([this] {
      // Disconnected at the first map, so hiding the page and showing it again does not start
      // another glide.
      scrollOnMap_.disconnect();
      scroller_.add_tick_callback(sigc::mem_fun(*this, &SpeechScreen::scrollTick));
    });
  }
}

// Tells chooseReadEngine(), which may still be waiting for its engine, that there is no page left
// to refresh.
SpeechScreen::~SpeechScreen() { *shown_ = false; }

Gtk::Widget& SpeechScreen::heading(SpeechSection section) {
  return section == SpeechSection::dictation ? *dictationHeading_ : *readAloudHeading_;
}

// Empties the dictation body and fills it again for the current voice setting: a single note while
// voice is off, otherwise the engine picker, the microphone and the command switches. The engine
// and microphone parts appear only when their sources were given.
void SpeechScreen::buildDictation() {
  for (Gtk::Widget* child : dictationBody_.get_children()) {
    dictationBody_.remove(*child);
    delete child;
  }
  // Cleared before the early return below, because refresh() and refreshSpeech() take a non-null
  // pointer as a control that is on the page. A pointer left over from the last build would lead
  // them to a deleted widget.
  commandWords_ = nullptr;
  automaticPunctuation_ = earcons_ = spokenConfirmation_ = nullptr;
  dictationPicker_ = nullptr;
  dictationNone_ = nullptr;
  if (!links_.settings.state().voiceOn) {
    auto* row = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12), "speech.dictation.off");
    row->set_margin_start(8);
    auto* icon = Gtk::make_managed<Gtk::Image>("microphone-disabled-symbolic", Gtk::ICON_SIZE_BUTTON);
    icon->get_style_context()->add_class("muted");
    icon->set_valign(Gtk::ALIGN_START);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* title = Gtk::make_managed<Gtk::Label>("Dictation is off");
    title->set_xalign(0);
    lines->pack_start(*title, Gtk::PACK_SHRINK);
    lines->pack_start(*settings::mutedText("Turn it on at the top of Settings."), Gtk::PACK_SHRINK);
    row->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
    dictationBody_.pack_start(*row, Gtk::PACK_SHRINK);
    dictationBody_.show_all();
    return;
  }
  if (links_.speech) {
    const bloc::SpeechHere here = bloc::speechHere(*links_.speech);
    dictationPicker_ = keyed(Gtk::make_managed<EnginePicker>(dictationEngines(here)), "speech.dictation.engine");
    dictationBody_.pack_start(*dictationPicker_, Gtk::PACK_SHRINK);
    dictationNone_ = keyed(settings::mutedText("Nothing here can take dictation yet. Voice engines has the downloads."),
                           "speech.dictation.none");
    // mutedText() hands out a muted label, and this one has to look like an error.
    dictationNone_->get_style_context()->remove_class("muted");
    dictationNone_->get_style_context()->add_class("error");
    // Keeps the show_all() calls from revealing the line. It is visible only when no dictation
    // engine is chosen and none is picked automatically, and refreshSpeech() repeats the same test
    // later.
    dictationNone_->set_no_show_all(true);
    dictationNone_->set_visible(!here.dictationChosen && !here.dictationAutomatic);
    dictationBody_.pack_start(*dictationNone_, Gtk::PACK_SHRINK);
  }
  if (links_.input) {
    dictationBody_.pack_start(*Gtk::make_managed<settings::MicrophoneSection>(settings::MicrophoneLinks{
                                  *links_.input, links_.settings, links_.dictation, links_.clock}),
                              Gtk::PACK_SHRINK);
  }
  auto commands = buttonRow("speech.commandWords", "Command words", commandWordsSubtitle(links_.settings.state()), true,
                            [this] { open("/settings/commands"); });
  commandWords_ = commands.subtitle;
  dictationBody_.pack_start(*commands.button, Gtk::PACK_SHRINK);
  auto punctuation =
      switchRow("speech.autoPunctuation", "Automatic punctuation", "Off keeps only the punctuation you say",
                [this](bool on) { platform::detach(links_.settings.setAutomaticPunctuation(on)); });
  automaticPunctuation_ = punctuation.control;
  dictationBody_.pack_start(*punctuation.box, Gtk::PACK_SHRINK);
  auto sounds =
      switchRow("speech.earcons", "Sounds for commands", "A click when a command runs, for eyes-free dictation",
                [this](bool on) { platform::detach(links_.settings.setEarcons(on)); });
  earcons_ = sounds.control;
  dictationBody_.pack_start(*sounds.box, Gtk::PACK_SHRINK);
  auto spoken = switchRow("speech.spokenConfirmation", "Say what happened", "Speaks each command result aloud",
                          [this](bool on) { platform::detach(links_.settings.setSpokenConfirmation(on)); });
  spokenConfirmation_ = spoken.control;
  dictationBody_.pack_start(*spoken.box, Gtk::PACK_SHRINK);
  dictationBody_.show_all();
}

// Sets the heading, the picker and the speed controls that other methods use later, so it has to
// run before the first refresh(). The picker stays null without speech sources.
Gtk::Widget* SpeechScreen::buildReadAloud() {
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  readAloudHeading_ = keyed(sectionHeading("Read aloud"), "speech.section.readAloud");
  section->pack_start(*readAloudHeading_, Gtk::PACK_SHRINK);
  if (links_.speech) {
    readPicker_ =
        keyed(Gtk::make_managed<EnginePicker>(readEngines(bloc::speechHere(*links_.speech))), "speech.read.engine");
    section->pack_start(*readPicker_, Gtk::PACK_SHRINK);
  }

  auto* speedRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  speedRow->set_margin_start(8);
  speedRow->set_margin_end(8);
  speedTitle_ = keyed(Gtk::make_managed<Gtk::Label>(), "speech.read.speed.title");
  speedTitle_->set_xalign(0);
  speedRow->pack_start(*speedTitle_, Gtk::PACK_SHRINK);
  speed_ = keyed(
      Gtk::make_managed<Gtk::Scale>(Gtk::Adjustment::create(kSlowest, kSlowest, kFastest, kSpeedStep, kSpeedStep, 0)),
      "speech.read.speed");
  speed_->set_draw_value(false);
  speed_->set_digits(1);
  speed_->set_round_digits(1);
  speed_->get_accessible()->set_name("Reading speed");
  wheelPassesByUnlessFocused(*speed_);
  speed_->signal_value_changed().connect([this] {
    // refresh() moves the slider too, and that must not count as the reader's choice. Without this
    // test a stored speed of 3.5, which refresh() clamps to 3.0 for the slider, would be
    // overwritten with 3.0.
    if (refreshing_) return;
    // Twenty steps of a tenth between the slowest and the fastest.
    const double speed = kSlowest + std::round((speed_->get_value() - kSlowest) / kSpeedStep) * kSpeedStep;
    // A speed built from steps, such as 1.0 + 7 * 0.1, may differ from a stored 1.7 in its last
    // bits, so the comparison leaves a tiny gap. A speed that is already stored is not written
    // again.
    if (std::abs(speed - links_.settings.state().playbackSpeed) < 1e-9) return;
    platform::detach(links_.settings.setPlaybackSpeed(speed));
  });
  speedRow->pack_start(*speed_, Gtk::PACK_SHRINK);
  section->pack_start(*speedRow, Gtk::PACK_SHRINK);

  if (links_.prerender) section->pack_start(*Gtk::make_managed<PrerenderTile>(*links_.prerender), Gtk::PACK_SHRINK);

  section->pack_start(*buttonRow("speech.tavroVoice", "Tavro\u2019s voice", "For confirmations and reading back", true,
                                 [this] { open("/voice", audio::VoiceSubject{audio::TavroVoice{}}); })
                           .button,
                      Gtk::PACK_SHRINK);
  return section;
}

Gtk::Widget* SpeechScreen::buildLinks() {
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  section->pack_start(*sectionHeading("My voices"), Gtk::PACK_SHRINK);
  section->pack_start(*buttonRow("speech.myVoices", "My voices", "Voices kept with the app, for any book", true,
                                 [this] { open("/settings/speech/voices"); })
                           .button,
                      Gtk::PACK_SHRINK);
  section->pack_start(*sectionHeading("Voice engines"), Gtk::PACK_SHRINK);
  auto engines = buttonRow("speech.engines", "Voice engines", "Nothing downloaded", true,
                           [this] { open("/settings/speech/engines"); });
  enginesSummary_ = keyed(engines.subtitle, "speech.engines.summary");
  // Without speech sources refreshSpeech() returns before it can set this text, so the placeholder
  // is kept out of show_all().
  enginesSummary_->set_no_show_all(!links_.speech);
  section->pack_start(*engines.button, Gtk::PACK_SHRINK);
  return section;
}

void SpeechScreen::refresh() {
  const services::AppSettings& settings = links_.settings.state();
  // Rebuilding on each change of a setting would destroy the very switch the user has just
  // pressed, so only a change of voiceOn does it. The new controls then get their values below,
  // and with voice off their pointers are null.
  if (builtVoiceOn_ != settings.voiceOn) {
    builtVoiceOn_ = settings.voiceOn;
    buildDictation();
  }
  refreshing_ = true;
  if (commandWords_) commandWords_->set_text(commandWordsSubtitle(settings));
  if (automaticPunctuation_) setQuietly(*automaticPunctuation_, settings.automaticPunctuation);
  if (earcons_) setQuietly(*earcons_, settings.earcons);
  if (spokenConfirmation_) setQuietly(*spokenConfirmation_, settings.spokenConfirmation);
  // The title tells the stored speed while the slider stops at its ends: a stored 3.5 reads "Speed
  // 3.5×" with the slider at 3.0.
  speedTitle_->set_text(speedTitle(settings.playbackSpeed));
  speed_->set_value(std::clamp(settings.playbackSpeed, kSlowest, kFastest));
  refreshing_ = false;
}

// Call only with speech sources present, as they are read without a test. The choices are the
// engines ready for dictation, and the automatic engine is passed along so the picker can tell
// what applies when nothing is chosen.
EnginePickerOptions SpeechScreen::dictationEngines(const bloc::SpeechHere& here) {
  EnginePickerOptions options;
  options.label = "Engine";
  options.choices = here.ready(audio::EngineRole::dictation);
  options.chosen = here.dictationChosen;
  options.automatic = here.engine(here.dictationAutomatic);
  options.router = &links_.router;
  // Holds the models and not the screen, so the handler does not depend on the page's lifetime.
  // Without models a choice has no effect.
  options.onChanged = [models = links_.speech->voiceModels](std::optional<std::string> id) {
    if (models) platform::detach(models->chooseEngine(std::move(id)));
  };
  return options;
}

EnginePickerOptions SpeechScreen::readEngines(const bloc::SpeechHere& here) {
  EnginePickerOptions options;
  options.label = "Engine";
  options.choices = here.ready(audio::EngineRole::reads);
  options.chosen = here.readChosen;
  options.automatic = here.engine(here.readAutomatic);
  options.router = &links_.router;
  options.onChanged = [this](std::optional<std::string> id) { platform::detach(chooseReadEngine(std::move(id))); };
  return options;
}

// Stores the choice (none removes it), then shows the engines as they now are.
platform::Task<void> SpeechScreen::chooseReadEngine(std::optional<std::string> id) {
  audio::DeviceReadEngine* engine = links_.speech->readEngine;
  if (!engine) co_return;
  // Copied before the wait: once the engine has stored the choice the page may be gone, and then
  // only this local may be read, no member.
  const std::shared_ptr<bool> shown = shown_;
  platform::Task<void> choosing = engine->choose(std::move(id));
  co_await choosing;
  if (*shown) refreshSpeech();
}

// Updates the existing pickers in place from a single snapshot, so the sections agree with each
// other. While voice is off the dictation widgets are null and are passed over.
void SpeechScreen::refreshSpeech() {
  if (!links_.speech) return;
  const bloc::SpeechHere here = bloc::speechHere(*links_.speech);
  if (dictationPicker_) dictationPicker_->update(dictationEngines(here));
  if (dictationNone_) dictationNone_->set_visible(!here.dictationChosen && !here.dictationAutomatic);
  if (readPicker_) readPicker_->update(readEngines(here));
  enginesSummary_->set_text(here.downloads());
}

// The extra carries the subject for a page that needs one, as the voice screen does. The push is
// detached, so nothing here waits for the opened page to close.
void SpeechScreen::open(const std::string& location, std::any extra) {
  platform::detach(links_.router.push(location, std::move(extra)));
}

// From the first frame whose layout has settled (wrapped lines and the
// microphone's rows may take a few frames to find their heights), the page
// glides to the section's heading; the target is measured again each frame.
bool SpeechScreen::scrollTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  // The callback is added only when a section was asked for, so at_ holds a value here.
  Gtk::Widget& target = heading(*at_);
  int x = 0, y = 0;
  // Returning false removes the callback: the glide ends for good if the heading is no longer on
  // the screen.
  if (!target.get_mapped() || !target.translate_coordinates(*column_, 0, 0, x, y)) return false;
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller_.get_vadjustment();
  const gint64 now = clock->get_frame_time();
  if (!scrollStart_) {
    const int height = column_->get_allocated_height();
    // Needs the same height in two frames running, and a scroll range that has caught up with it.
    // Heights of 1, 640, 700 and 700 start the glide at the fourth frame; starting sooner would
    // aim at a place that still moves.
    if (height != settledHeight_ || height < 2 || adjustment->get_upper() < height) {
      settledHeight_ = height;
      return true;
    }
    scrollStart_ = now;
    scrollFrom_ = adjustment->get_value();
  }
  // A heading near the end cannot reach the top: with an upper bound of 1500 and a page of 600 the
  // furthest position is 900, even for a heading at 1100. The inner max covers content shorter
  // than the page, as std::clamp needs its bounds in order.
  const double to =
      std::clamp(static_cast<double>(y), adjustment->get_lower(),
                 std::max(adjustment->get_lower(), adjustment->get_upper() - adjustment->get_page_size()));
  const auto duration = platform::ui::Motion::of(*this, kScrollTime);
  // Frame times are in microseconds and the duration in milliseconds: 100000 µs into a glide of
  // 400 ms gives 100 / 400 = 0.25. A duration of zero jumps straight to the end and avoids
  // dividing by zero.
  const double done =
      duration.count() == 0 ? 1.0 : std::min(1.0, static_cast<double>(now - *scrollStart_) / 1000.0 / duration.count());
  adjustment->set_value(scrollFrom_ + (to - scrollFrom_) * easeInOutCubic(done));
  return done < 1.0;
}

}  // namespace tavro::ui::speech
