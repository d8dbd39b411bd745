/*
 * Shows the page that turns a book into audio files: the format and layout choices, the reading
 * speed, the start button, and the progress or outcome of a run. The constructor builds the
 * widgets once; redraw() then sets their text, visibility and sensitivity from the holder's state
 * and the settings. It runs on state and settings changes, when the page is mapped, after a format
 * choice, and about once a second during a run, by a timer that redraw() renews. chooseAndStart()
 * asks for a folder and hands it to the holder with the choices.
 */
#include "tavro/ui/sheets/audiobook_screen.hpp"

#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/settings/settings_rows.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/scrolledwindow.h>

#include <cstdio>

namespace tavro::ui::sheets {

using audio::AudiobookFormat;
using audio::AudiobookLayout;
using platform::ui::keyed;

namespace {

constexpr auto kRedrawEvery = std::chrono::seconds(1);

std::string formatName(AudiobookFormat format) {
  switch (format) {
    case AudiobookFormat::mp3: return "mp3";
    case AudiobookFormat::opus: return "opus";
    case AudiobookFormat::flac: return "flac";
  }
  // Reached only by a value outside the enumeration; the choice's key would then end at its dot.
  return "";
}

std::string layoutName(AudiobookLayout layout) { return layout == AudiobookLayout::single ? "single" : "perChapter"; }

std::string layoutExplanation(AudiobookLayout layout) {
  return layout == AudiobookLayout::single ? "Tidier; not every player shows the chapter marks"
                                           : "Plays in every audiobook app and car stereo";
}

// Keeps one decimal, so 2 reads as 2.0 and 1.5 as 1.5. The decimal mark follows the numeric locale
// in force.
std::string speedLine(double speed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", speed);
  return std::string("Read at ") + text + "\u00D7";
}

// Hands back the address of the label it was given, so that a member label can be set up inside a
// keyed() or pack_start() call.
Gtk::Label* wrapped(Gtk::Label& label) {
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return &label;
}

}  // namespace

// The order matters: the widgets are built first, then show_all(), then the parts that come and go
// are taken out of later show_all() calls, then the listeners are connected, and redraw() comes
// last.
AudiobookScreen::AudiobookScreen(AudiobookScreenLinks links) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(links) {
  platform::ui::setKey(*this, "audiobook.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar("Audiobook", &links_.router), Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(12);
  column->set_margin_bottom(24);
  column->pack_start(*settings::mutedText(kIntroduction), Gtk::PACK_SHRINK);

  // The run's progress.
  keyed(&bar_, "audiobook.progress");
  progress_.pack_start(bar_, Gtk::PACK_SHRINK);
  progress_.pack_start(*wrapped(step_), Gtk::PACK_SHRINK);
  keyed(wrapped(detail_), "audiobook.detail")->get_style_context()->add_class("dim-label");
  progress_.pack_start(detail_, Gtk::PACK_SHRINK);
  keyed(&stop_, "audiobook.stop")->set_halign(Gtk::ALIGN_START);
  stop_.get_style_context()->add_class("outlined");
  stop_.signal_clicked().connect([this] { links_.audiobook.stop(); });
  progress_.pack_start(stop_, Gtk::PACK_SHRINK);
  column->pack_start(progress_, Gtk::PACK_SHRINK);

  // The outcome of the last run.
  keyed(&outcome_, "audiobook.outcome");
  outcome_.pack_start(*wrapped(outcomeText_), Gtk::PACK_SHRINK);
  wrapped(outcomeFolder_)->set_selectable(true);
  outcomeFolder_.get_style_context()->add_class("dim-label");
  outcome_.pack_start(outcomeFolder_, Gtk::PACK_SHRINK);
  keyed(wrapped(error_), "audiobook.error")->get_style_context()->add_class("error");
  outcome_.pack_start(error_, Gtk::PACK_SHRINK);
  keyed(&clear_, "audiobook.clear")->set_halign(Gtk::ALIGN_START);
  clear_.get_style_context()->add_class("outlined");
  clear_.signal_clicked().connect([this] { links_.audiobook.dismiss(); });
  outcome_.pack_start(clear_, Gtk::PACK_SHRINK);
  column->pack_start(outcome_, Gtk::PACK_SHRINK);

  column->pack_start(*settings::sectionHeading("Format"), Gtk::PACK_SHRINK);
  // Buttons made with the same group exclude each other; the group object itself is needed only
  // while they are made.
  Gtk::RadioButton::Group formats;
  for (AudiobookFormat format : {AudiobookFormat::mp3, AudiobookFormat::opus, AudiobookFormat::flac}) {
    auto* choice = keyed(Gtk::make_managed<Gtk::RadioButton>(formats, audio::audiobookFormatLabel(format)),
                         "audiobook.format." + formatName(format));
    // Set before this button's handler is connected, so its starting choice does not redraw a
    // half-built page.
    choice->set_active(format == format_);
    choice->signal_toggled().connect([this, choice, format] {
      // One change toggles two buttons. Going from mp3 to flac, mp3's handler returns here because
      // it is no longer active, and flac's stores the format. During a run the stored format stays
      // as it was.
      if (!choice->get_active() || links_.audiobook.state().running) return;
      format_ = format;
      redraw();
    });
    formats_[format] = choice;
    column->pack_start(*choice, Gtk::PACK_SHRINK);
  }

  column->pack_start(*settings::sectionHeading("Files"), Gtk::PACK_SHRINK);
  Gtk::RadioButton::Group layouts;
  for (AudiobookLayout layout : {AudiobookLayout::perChapter, AudiobookLayout::single}) {
    auto* choice = keyed(Gtk::make_managed<Gtk::RadioButton>(layouts, audio::audiobookLayoutLabel(layout)),
                         "audiobook.layout." + layoutName(layout));
    choice->set_active(layout == layout_);
    choice->signal_toggled().connect([this, choice, layout] {
      if (!choice->get_active() || links_.audiobook.state().running) return;
      // No redraw is needed as it is after a format choice: whyNot() is asked about the format
      // alone, and nothing else on the page depends on the layout.
      layout_ = layout;
    });
    layouts_[layout] = choice;
    column->pack_start(*choice, Gtk::PACK_SHRINK);
    auto* explanation = settings::mutedText(layoutExplanation(layout));
    explanation->set_margin_start(28);
    column->pack_start(*explanation, Gtk::PACK_SHRINK);
  }

  column->pack_start(*wrapped(speed_), Gtk::PACK_SHRINK);
  column->pack_start(*settings::mutedText("Your playback speed (Settings \u25B8 Speech \u25B8 Read aloud)"),
                     Gtk::PACK_SHRINK);
  keyed(wrapped(why_), "audiobook.why")->get_style_context()->add_class("error");
  column->pack_start(why_, Gtk::PACK_SHRINK);
  keyed(&engines_, "audiobook.engines")->set_halign(Gtk::ALIGN_START);
  engines_.set_label("Voice engines\u2026");
  engines_.get_style_context()->add_class("tonal");
  engines_.signal_clicked().connect([this] { platform::detach(links_.router.push("/settings/speech/engines")); });
  column->pack_start(engines_, Gtk::PACK_SHRINK);
  keyed(&start_, "audiobook.start")->set_halign(Gtk::ALIGN_START);
  start_.get_style_context()->add_class("filled");
  start_.signal_clicked().connect([this] { platform::detach(chooseAndStart()); });
  column->pack_start(start_, Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*column);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // What the run's state shows or hides stays so when the page is shown again.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&progress_, &detail_, &outcome_, &outcomeText_,
                                                               &outcomeFolder_, &error_, &why_, &engines_}) {
    // Set after show_all() and not before: show_all() would have passed over progress_ and
    // outcome_ with all they hold, and bar_, stop_ and clear_, which nothing else shows, would
    // stay hidden even when their box appears.
    part->set_no_show_all(true);
  }

  // Both listeners ignore the value they are handed, since redraw() reads the current state and
  // settings itself.
  subscriptions_.push_back(links_.audiobook.states().listen([this](const bloc::AudiobookState&) { redraw(); }));
  subscriptions_.push_back(links_.settings.stream().listen([this](const services::AppSettings&) { redraw(); }));
  // A voice engine downloaded on the page the screen leads to tells no
  // state of the book's: shown again, the screen asks afresh.
  signal_map().connect([this] { redraw(); });
  redraw();
}

// chooseAndStart() may still be waiting for a folder; the flag it shares tells it that the screen
// is gone.
AudiobookScreen::~AudiobookScreen() { *alive_ = false; }

void AudiobookScreen::redraw() {
  const bloc::AudiobookState& state = links_.audiobook.state();
  redrawProgress(state);
  redrawOutcome(state);
  for (auto& [format, choice] : formats_) choice->set_sensitive(!state.running);
  for (auto& [layout, choice] : layouts_) choice->set_sensitive(!state.running);
  speed_.set_text(speedLine(links_.settings.state().playbackSpeed));
  const std::optional<std::string> why = links_.audiobook.whyNot(format_);
  why_.set_text(why.value_or(""));
  why_.set_visible(why.has_value());
  // Only this one reason brings up the button to the engines page; another reason shows as text
  // alone. With no reason, why is empty and the comparison is false.
  engines_.set_visible(why == std::optional<std::string>(bloc::kAudiobookNoEngine));
  start_.set_sensitive(!state.running && !why);
  // Comes with every redraw, so the ticking starts and ends with the run without a call of its
  // own.
  followRun(state.running);
}

void AudiobookScreen::redrawProgress(const bloc::AudiobookState& state) {
  progress_.set_visible(state.running);
  if (!state.running) return;
  // Without a total there is no fraction to show and nothing to divide by, so the bar pulses a
  // step at each redraw. With a total, 30 of 120 lines fill a quarter of it.
  if (state.total > 0) {
    bar_.set_fraction(static_cast<double>(state.done) / state.total);
  } else {
    bar_.pulse();
  }
  step_.set_text(state.step.value_or(""));
  std::string detail;
  if (state.total > 0) detail = std::to_string(state.done) + " of " + std::to_string(state.total) + " lines";
  // The estimate depends on the present time, which is why the page redraws even when the state
  // stands still. The dot goes in only after a line count; an estimate alone starts with "about".
  if (const auto left = state.left(links_.clock.now())) {
    detail += (detail.empty() ? "" : " \u00B7 ") + std::string("about ") + bloc::clockOf(*left) + " to go";
  }
  detail_.set_text(detail);
  detail_.set_visible(!detail.empty());
  // Once the run is stopping, a second press is barred.
  stop_.set_sensitive(!state.stopping);
}

void AudiobookScreen::redrawOutcome(const bloc::AudiobookState& state) {
  // A run in progress hides the outcome of the one before it.
  const bool shown = !state.running && (state.result || state.error);
  outcome_.set_visible(shown);
  if (!shown) return;
  outcomeText_.set_visible(state.result.has_value());
  outcomeFolder_.set_visible(state.result.has_value());
  if (state.result) {
    const std::size_t files = state.result->files.size();
    outcomeText_.set_text("Done: " + std::to_string(files) + (files == 1 ? " file" : " files") + ", " +
                          bloc::clockOf(state.result->duration) + " long");
    outcomeFolder_.set_text(state.result->folder);
  }
  // A result goes before an error: if both were set, only the result would show.
  error_.set_visible(!state.result && state.error);
  error_.set_text(state.error.value_or(""));
}

// A running book moves its time estimate once a second.
void AudiobookScreen::followRun(bool running) {
  if (!running) {
    ticker_.reset();
    return;
  }
  // State changes also lead here. A timer already waiting is left alone, so frequent changes do
  // not keep pushing the next tick back.
  if (ticker_ && ticker_->isActive()) return;
  ticker_ = links_.clock.startTimer(kRedrawEvery, [this] {
    // Let go before redraw(), which comes back to followRun(): with no ticker there, the next one
    // is started, and the ticking goes on until a redraw finds the run over.
    ticker_.reset();
    redraw();
  });
}

platform::Task<void> AudiobookScreen::chooseAndStart() {
  // Copied before the first wait, because the member cannot be read once the screen is destroyed.
  auto alive = alive_;
  platform::Task<std::optional<std::string>> choosing = links_.files.pickFolder("Choose a folder for the audiobook");
  const std::optional<std::string> folder = co_await choosing;
  // Ends when no folder was picked or the screen went away meanwhile. No member may be touched
  // after the wait until this check has passed.
  if (!folder || !*alive) co_return;
  bloc::AudiobookHolder& audiobook = links_.audiobook;
  // The format and layout are read only now, so a choice changed while the folder was being picked
  // counts. After the wait below, nothing of the screen is used.
  platform::Task<void> running = audiobook.start(*folder, format_, layout_);
  co_await running;
}

}  // namespace tavro::ui::sheets
