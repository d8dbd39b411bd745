/*
 * Shows the page on which a voice is chosen for one subject: a stage card to hear and use the
 * staged voice, above tabs for saved voices, described takes and a recording. Button presses go to
 * cubit_ or the takes, and their streams call redrawSoon_ when something changes. redraw() then
 * rebuilds the small parts from the current state, while the text fields, scrollers and recorder
 * are members that stay alive, so typed text and a running recording survive it. filling_ is set
 * while code writes into a field, so that the field's handler does not take it for typing.
 */
#include "tavro/ui/speech/voice_screen.hpp"

#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/speech/engine_picker.hpp"
#include "tavro/ui/speech/voice_recorder.hpp"
#include "tavro/ui/speech/voice_screen_parts.hpp"

#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/router.hpp>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

namespace tavro::ui::speech {

using platform::ui::keyed;

// A fixed page for when voices cannot be offered. It carries the same key as VoiceScreen, and its
// widgets are managed, so the container that takes the page owns it.
Gtk::Widget* voicesUnavailableScreen(platform::ui::Router* router) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  platform::ui::setKey(*page, "voice.screen");
  page->get_style_context()->add_class("tavro-page");
  page->pack_start(*pageTitleBar("Voice", router), Gtk::PACK_SHRINK);
  auto* text =
      keyed(Gtk::make_managed<Gtk::Label>("Voices aren\u2019t part of this version of Tavro."), "voice.unavailable");
  text->set_line_wrap(true);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  page->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  page->show_all();
  return page;
}

// Raises the first letter only when it is a plain a to z: "about a minute" becomes "About a
// minute", while an empty text, a leading digit or a byte of a longer UTF-8 character is left as
// it is.
std::string capitalisedAbout(int seconds) {
  std::string text = bloc::aboutTime(seconds);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

VoiceScreen::VoiceScreen(VoiceScreenViewLinks links, audio::VoiceSubject subject)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  platform::ui::setKey(*this, "voice.screen");
  get_style_context()->add_class("tavro-page");
  cubit_ = std::make_unique<bloc::VoiceScreenCubit>(links_.screen, std::move(subject));
  // Entering, describing and leaving the takes must all use this same key, so it is fetched once
  // and kept.
  takesKey_ = cubit_->takesKey();
  // Loading starts before anything listens to the stream. A change made that early is not lost,
  // because the redraw() at the end of the constructor reads the state directly.
  platform::detach(cubit_->load());

  auto* bar = pageTitleBar(cubit_->title(), links_.router);
  pack_start(*bar, Gtk::PACK_SHRINK);
  if (auto* row = dynamic_cast<Gtk::Box*>(bar)) {
    // The label inside the title bar is found by its type, so that redraw() can change the title
    // later. If the bar has no such child, title_ is not set here and the first title stays.
    for (Gtk::Widget* child : row->get_children()) {
      if (auto* label = dynamic_cast<Gtk::Label*>(child)) title_ = keyed(label, "voice.title");
    }
  }
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  platform::ui::setKeyboardPlace(body_);

  line_.set_placeholder_text("Line");
  keyed(&line_, "voice.line")->get_accessible()->set_name("Line");
  line_.signal_changed().connect([this] {
    // set_text() raises this signal too. Without the guard, a line written by redraw() would go
    // back to the cubit as if it had been typed.
    if (!filling_) cubit_->setLine(line_.get_text().raw());
  });
  description_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  keyed(&description_, "voice.describe.text")->get_accessible()->set_name("What the voice is like");
  description_.get_buffer()->signal_changed().connect([this] {
    if (!filling_) links_.takes.describe(takesKey_, description_.get_buffer()->get_text().raw());
  });
  words_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  keyed(&words_, "voice.recording.words")->get_accessible()->set_name("The words, exactly as spoken");
  words_.get_buffer()->signal_changed().connect([this] {
    // Typing here changes nothing in the cubit or the takes, so no stream would report it; the
    // redraw has to be asked for directly.
    if (!filling_) redrawSoon_();
  });
  stageScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets the card be as tall as its content needs, up to the limit set in the allocation handler
  // below; beyond that it scrolls.
  stageScroll_.set_propagate_natural_height(true);
  stageScroll_.add(stage_);
  tabScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  tabScroll_.add(tabBody_);
  for (Gtk::Box* box : {&stage_, &tabBody_}) {
    box->set_margin_start(16);
    box->set_margin_end(16);
    box->set_margin_top(8);
    box->set_margin_bottom(8);
  }
  keyed(&stage_, "voice.stage");
  stage_.pack_start(stageTop_, Gtk::PACK_SHRINK);
  stage_.pack_start(line_, Gtk::PACK_SHRINK);
  stage_.pack_start(stageBottom_, Gtk::PACK_SHRINK);
  makeFieldBlock(describeField_, description_, "What the voice is like", "Left empty, each take is a different person.",
                 3);
  description_.set_tooltip_text("A gravelly Northern man in his sixties, slow and dry");
  makeFieldBlock(wordsField_, words_, "The words, exactly as spoken",
                 "The voice is made from the words and the sound together.", 2);
  // The recorder exists only when both the audio input and the settings are linked, so each later
  // use of recorder_ must allow for null. The links are filled by position and must keep the order
  // in which VoiceRecorderLinks declares them.
  if (links_.audioInput && links_.settings) {
    // The studio's sound stops before the microphone opens.
    VoiceRecorderLinks recorder{*links_.audioInput,
                                *links_.settings,
                                links_.dictation,
                                platform::systemClock(),
                                std::chrono::seconds(20),
                                [this](voices::VoiceAudio audio) { onRecorded(std::move(audio)); },
                                [this]() -> platform::Task<void> {
                                  platform::Task<void> stopping = links_.screen.studio->audioOut().stop();
                                  co_await stopping;
                                }};
    recorder_ = std::make_unique<VoiceRecorder>(std::move(recorder));
    platform::ui::setKey(*recorder_, "voice.recorder");
  }
  keyed(&tabs_, "voice.tabs");
  tabs_.get_style_context()->add_class("linked");
  tabs_.set_homogeneous(true);
  tabs_.set_margin_start(16);
  tabs_.set_margin_end(16);
  // The stage card takes at most 62% of the body's height.
  body_.signal_size_allocate().connect([this](Gtk::Allocation& area) {
    // Whole-number arithmetic, rounded down: a body 700 pixels high gives 434. A height of 1 gives
    // 0, which the floor below turns into 1.
    const int most = area.get_height() * 62 / 100;
    // A new limit asks GTK for another layout, which leads back to this handler, so it is set only
    // when it differs.
    if (stageScroll_.get_max_content_height() != most) stageScroll_.set_max_content_height(std::max(most, 1));
  });

  // Takes still being made for this subject bring back their description
  // and open the Describe tab.
  links_.takes.enter(takesKey_);
  if (links_.takes.shows(takesKey_)) {
    const bloc::VoiceTakesState& takes = links_.takes.state();
    // Keeps the restored description from being sent back to the takes it has just come from.
    filling_ = true;
    description_.get_buffer()->set_text(takes.description);
    filling_ = false;
    // Set directly rather than through openTab(), since the first redraw() is still to come and
    // lays out whichever tab is named here.
    if (!takes.takes.empty() || takes.making > 0) tab_ = VoiceTab::describe;
  }

  watching_.push_back(cubit_->stream().listen([this](const bloc::VoiceScreenState&) { redrawSoon_(); }));
  watching_.push_back(links_.takes.stream().listen([this](const bloc::VoiceTakesState&) { redrawSoon_(); }));
  if (links_.voices) {
    watching_.push_back(links_.voices->stream().listen([this](const bloc::VoicesState&) { redrawSoon_(); }));
  }
  redraw();
  show_all();
}

// The order matters. The flag goes down first for an askVoiceName() that is still waiting, and the
// listeners go next, so that leaving the takes and closing the cubit cannot call into a view that
// is being destroyed.
VoiceScreen::~VoiceScreen() {
  *alive_ = false;
  watching_.clear();
  links_.takes.leave(takesKey_);
  // The holder closes in the background; it owns nothing of the view.
  auto* held = cubit_.release();
  // The lambda captures nothing and takes the pointer as an argument, because an argument is
  // copied into the coroutine's frame while captures would die with the temporary lambda. The
  // unique_ptr inside the frame frees the cubit once close() has finished.
  platform::detach([](bloc::VoiceScreenCubit* cubit) -> platform::Task<void> {
    std::unique_ptr<bloc::VoiceScreenCubit> owned(cubit);
    platform::Task<void> closing = owned->close();
    co_await closing;
  }(held));
}

// Null while the screen is not inside a window, since the topmost widget is then not a
// Gtk::Window; callers must check.
Gtk::Window* VoiceScreen::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

void VoiceScreen::openTab(VoiceTab tab) {
  if (tab_ == tab) return;
  tab_ = tab;
  redrawSoon_();
}

// Repacks the tab's body only when the tab has changed, so that ordinary redraws leave the text
// fields and the recorder in place and do not take the focus from them. The removed children are
// members, so they outlive the removal and can be packed again; partA_ and partB_ serve more than
// one tab.
void VoiceScreen::layOut() {
  if (laidOut_ == tab_) return;
  laidOut_ = tab_;
  for (Gtk::Widget* child : tabBody_.get_children()) tabBody_.remove(*child);
  switch (tab_) {
    case VoiceTab::shelf:
      keyed(&tabBody_, "voice.tab.shelf");
      tabBody_.pack_start(partA_, Gtk::PACK_SHRINK);
      break;
    case VoiceTab::describe:
      keyed(&tabBody_, "voice.tab.describe");
      tabBody_.pack_start(describeField_, Gtk::PACK_SHRINK);
      tabBody_.pack_start(partB_, Gtk::PACK_SHRINK);
      break;
    case VoiceTab::recording:
      keyed(&tabBody_, "voice.tab.recording");
      tabBody_.pack_start(partA_, Gtk::PACK_SHRINK);
      if (recorder_) tabBody_.pack_start(*recorder_, Gtk::PACK_SHRINK);
      tabBody_.pack_start(partB_, Gtk::PACK_SHRINK);
      tabBody_.pack_start(partC_, Gtk::PACK_SHRINK);
      break;
  }
}

void VoiceScreen::redraw() {
  if (links_.voices) cubit_->setElevenLabsKey(links_.voices->state().elevenLabs);
  const bloc::VoiceScreenState& state = cubit_->state();
  // The subject's name is known once loaded.
  if (title_) showName(*title_, cubit_->title());
  if (!state.loaded) {
    // Several redraws may come while loading goes on; only the first finds the body empty and adds
    // a spinner.
    if (body_.get_children().empty()) {
      auto* spinner = keyed(Gtk::make_managed<Gtk::Spinner>(), "voice.loading");
      spinner->start();
      body_.pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
      body_.show_all();
    }
    return;
  }
  // A stage without a parent marks the first redraw after loading. The spinner is cleared away and
  // the lasting parts are packed once; later passes skip this and keep their scroll positions.
  if (stageScroll_.get_parent() == nullptr) {
    clearBox(body_);
    body_.pack_start(stageScroll_, Gtk::PACK_SHRINK);
    body_.pack_start(tabs_, Gtk::PACK_SHRINK);
    body_.pack_start(tabScroll_, Gtk::PACK_EXPAND_WIDGET);
  }
  // Typed text has already reached the state through setLine(), so the two normally agree and the
  // field is left alone. Writing it on every pass would disturb the cursor in the middle of a
  // word.
  if (line_.get_text().raw() != state.line) {
    filling_ = true;
    line_.set_text(state.line);
    filling_ = false;
  }
  // Only these boxes are emptied and refilled on each pass. Anything that must keep its text,
  // focus or running work belongs outside them, as line_ and the recorder do.
  for (Gtk::Box* part : {&stageTop_, &stageBottom_, &tabs_, &partA_, &partB_, &partC_}) clearBox(*part);
  stageCard(state);
  const std::pair<VoiceTab, const char*> segments[] = {
      {VoiceTab::shelf, "My voices"}, {VoiceTab::describe, "Describe"}, {VoiceTab::recording, "Recording"}};
  const char* names[] = {"shelf", "describe", "recording"};
  for (const auto& [tab, label] : segments) {
    auto* segment = Gtk::make_managed<Gtk::ToggleButton>(label);
    // The names are indexed by the enum's value, so their order must follow that of VoiceTab:
    // shelf, describe, recording.
    keyed(segment, std::string("voice.tabs.") + names[static_cast<int>(tab)]);
    segment->set_active(tab == tab_);
    segment->signal_clicked().connect([this, tab = tab] { openTab(tab); });
    tabs_.pack_start(*segment, Gtk::PACK_EXPAND_WIDGET);
  }
  layOut();
  switch (tab_) {
    case VoiceTab::shelf: shelfTab(state); break;
    case VoiceTab::describe: describeTab(state); break;
    case VoiceTab::recording: recordingTab(state); break;
  }
  body_.show_all();
  // The words are asked for only once there is a clip.
  const bool askWords = tab_ == VoiceTab::recording && state.clip.has_value();
  // This check follows layOut(), which takes the field out along with the other children when the
  // tab changes. The branch that removes it below therefore serves a clip that goes away while the
  // recording tab stays open.
  if (askWords && !wordsField_.get_parent()) {
    tabBody_.pack_start(wordsField_, Gtk::PACK_SHRINK);
    // Places the field between partB_ and partC_. With a recorder the body holds partA_, recorder,
    // partB_, partC_ at 0 to 3, so the field goes to 3; without one partC_ sits at 2, and the
    // field goes there.
    tabBody_.reorder_child(wordsField_, recorder_ ? 3 : 2);
    // The field joins after body_.show_all() has run, so it has to be shown by itself.
    wordsField_.show_all();
  } else if (!askWords && wordsField_.get_parent()) {
    tabBody_.remove(wordsField_);
  }
}

void VoiceScreen::stageCard(const bloc::VoiceScreenState& state) {
  stageTop_.pack_start(*voiceNote("On stage"), Gtk::PACK_SHRINK);
  auto* staged = keyed(Gtk::make_managed<Gtk::Label>(), "voice.staged");
  staged->set_xalign(0);
  if (state.staged) {
    // A voice made from a recording is named by its file.
    showName(*staged, bloc::candidateName(*state.staged));
  } else {
    staged->set_text(cubit_->noVoice());
    staged->set_line_wrap(true);
    staged->get_style_context()->add_class("muted");
  }
  stageTop_.pack_start(*staged, Gtk::PACK_SHRINK);
  // Candidates are compared by key, and both must be present: with nothing staged and nothing
  // current this is false, so no note says that a voice is in use.
  const bool isCurrent =
      state.staged && state.current && bloc::candidateKey(*state.staged) == bloc::candidateKey(*state.current);
  if (isCurrent && !state.changed()) {
    const bool shelf = std::holds_alternative<audio::ShelfVoice>(cubit_->subject());
    stageTop_.pack_start(*voiceNote(shelf ? "Saved in My voices" : "In use", "voice.inUse"), Gtk::PACK_SHRINK);
  }
  const bool playing = state.hear == bloc::HearPhase::playing;
  auto* hear = keyed(Gtk::make_managed<Gtk::Button>(playing ? "Stop" : cubit_->hearLabel()), "voice.hear");
  hear->set_image_from_icon_name(playing ? "media-playback-stop-symbolic" : "media-playback-start-symbolic");
  hear->set_always_show_image(true);
  hear->set_halign(Gtk::ALIGN_END);
  hear->set_sensitive(cubit_->canHear() && state.hear != bloc::HearPhase::making);
  // The button keeps the meaning it had when it was built. A press on one labelled Stop therefore
  // stops, even if the state has moved on before the next redraw replaces the button.
  hear->signal_clicked().connect([this, playing] { platform::detach(playing ? cubit_->stop() : cubit_->hear()); });
  showButtonLabelAsName(*hear);
  stageTop_.pack_start(*hear, Gtk::PACK_SHRINK);
  if (state.hear == bloc::HearPhase::making) {
    auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
    platform::ui::setAccessibleName(*bar, "Reading the line");
    bar->pulse();
    stageTop_.pack_start(*bar, Gtk::PACK_SHRINK);
    stageTop_.pack_start(*voiceNote(state.hearSeconds ? "Reading the line: " + bloc::aboutTime(*state.hearSeconds)
                                                      : std::string("Reading the line\u2026"),
                                    "voice.hear.wait"),
                         Gtk::PACK_SHRINK);
  }
  stageTop_.pack_start(*readByPicker(state), Gtk::PACK_SHRINK);
  // The line field sits between the two rebuilt parts.
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* useButton = keyed(Gtk::make_managed<Gtk::Button>(cubit_->useLabel()), "voice.use");
  useButton->get_style_context()->add_class("filled");
  // Waits for the idle phase, so a voice cannot be put to use while its line is being made or
  // played.
  useButton->set_sensitive(cubit_->canUse() && state.hear == bloc::HearPhase::idle);
  useButton->signal_clicked().connect([this] { platform::detach(use()); });
  showButtonLabelAsName(*useButton);
  auto* save = keyed(Gtk::make_managed<Gtk::Button>("Save to my voices"), "voice.saveToShelf");
  save->get_style_context()->add_class("outlined");
  save->set_sensitive(cubit_->canSaveToShelf());
  save->signal_clicked().connect([this] { platform::detach(saveToShelf()); });
  buttons->pack_start(*useButton, Gtk::PACK_SHRINK);
  buttons->pack_start(*save, Gtk::PACK_SHRINK);
  stageBottom_.pack_start(*buttons, Gtk::PACK_SHRINK);
  if (state.saved) {
    stageBottom_.pack_start(
        *voiceNote("\u201C" + platform::shownInSentence(*state.saved) + "\u201D is in My voices.", "voice.saved"),
        Gtk::PACK_SHRINK);
  }
  if (state.error) stageBottom_.pack_start(*errorNote(*state.error, "voice.error"), Gtk::PACK_SHRINK);
}

// A built-in voice is always read by the built-in engine: the picker then
// shows only that engine and cannot change.
Gtk::Widget* VoiceScreen::readByPicker(const bloc::VoiceScreenState& state) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  EnginePickerOptions options;
  options.label = "Read by";
  options.router = links_.router;
  const bool builtinStaged = state.staged && std::holds_alternative<bloc::BuiltinCandidate>(*state.staged);
  // Stays empty when no built-in voice is staged, and also when one is staged but the cubit has no
  // engine for it. Both cases fall through to the ordinary picker below.
  const std::optional<audio::EngineInfo> builtin = builtinStaged ? cubit_->builtinEngine() : std::nullopt;
  const std::vector<audio::EngineInfo> readers = cubit_->readers();
  std::optional<std::string> note;
  if (builtin) {
    options.choices = {*builtin};
    options.chosen = builtin->id;
    options.onChanged = [](std::optional<std::string>) {};
    note = "The built-in voices are always read by Vuzirivovu, the same on every device.";
  } else {
    options.choices = readers;
    options.chosen = cubit_->catalogueIdOf(state.readBy);
    options.automatic = cubit_->deviceEngine();
    options.onChanged = [this](std::optional<std::string> id) { cubit_->setReadBy(id.value_or("")); };
    if (cubit_->readByMissing()) {
      std::string missing = "That engine";
      // Looks up the label of the chosen engine for the note. If nothing is chosen or no row
      // matches, the wording stays "That engine".
      for (const auto& row : readers) {
        if (row.id == options.chosen) missing = row.label;
      }
      note = missing + " isn\u2019t on this device: " + cubit_->deviceEngine().label + " reads here.";
    }
  }
  auto* picker = keyed(Gtk::make_managed<EnginePicker>(std::move(options)), "voice.readBy");
  if (builtin) picker->set_sensitive(false);
  column->pack_start(*picker, Gtk::PACK_SHRINK);
  if (note) column->pack_start(*voiceNote(*note, "voice.readBy.note"), Gtk::PACK_SHRINK);
  return column;
}

// Builds one row for a shelf or built-in voice. The key names the widget, while candidate_key
// identifies the voice and decides whether the row is marked as staged or playing. A given title
// replaces the candidate's own name.
Gtk::Widget* VoiceScreen::candidateRow(const bloc::VoiceCandidate& candidate, const std::string& key,
                                       std::optional<std::string> title) {
  const bloc::VoiceScreenState& state = cubit_->state();
  const std::string candidate_key = bloc::candidateKey(candidate);
  CandidateRowLook look;
  look.key = key;
  look.title = title.value_or(bloc::candidateName(candidate));
  look.subtitle = bloc::candidateDescription(candidate);
  look.onStage = state.staged && bloc::candidateKey(*state.staged) == candidate_key;
  look.playing = state.playing == candidate_key;
  // The handlers hold their own copy of the candidate, because they run long after this call, when
  // the state that the reference came from may have been replaced.
  look.onPlay = [this, candidate, playing = look.playing] {
    platform::detach(playing ? cubit_->stop() : cubit_->playSample(candidate));
  };
  look.onTap = [this, candidate] { cubit_->stage(candidate); };
  return voiceCandidateRow(std::move(look));
}

void VoiceScreen::shelfTab(const bloc::VoiceScreenState& state) {
  // The row for no voice appears only if the cubit offers one for this subject. It counts as
  // staged exactly when nothing else is.
  if (std::optional<bloc::NoVoiceRow> none = cubit_->noVoiceCandidate()) {
    CandidateRowLook look;
    look.key = "voice.none";
    look.title = none->title;
    look.subtitle = none->subtitle;
    look.onStage = !state.staged;
    look.icon = "action-unavailable-symbolic";
    look.onTap = [this] { cubit_->stageNone(); };
    partA_.pack_start(*voiceCandidateRow(std::move(look)), Gtk::PACK_SHRINK);
    partA_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  }
  // The note stands in for the saved voices only; the built-in rows further down are added whether
  // or not the shelf is empty.
  if (state.shelf.empty()) {
    partA_.pack_start(*voiceNote("Nothing in My voices yet. A voice you save there is offered here for every "
                                 "speaker, in every book.",
                                 "voice.shelf.empty"),
                      Gtk::PACK_SHRINK);
  }
  for (const auto& saved : state.shelf) {
    partA_.pack_start(*candidateRow(saved, "voice.shelf." + saved.voice.id), Gtk::PACK_SHRINK);
  }
  if (audio::BuiltinVoices::here()) {
    partA_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    partA_.pack_start(*candidateRow(bloc::BuiltinCandidate{audio::BuiltinVoices::male}, "voice.builtin.m2"),
                      Gtk::PACK_SHRINK);
    partA_.pack_start(*candidateRow(bloc::BuiltinCandidate{audio::BuiltinVoices::female}, "voice.builtin.f2"),
                      Gtk::PACK_SHRINK);
  }
}

// Asks for a voice's name, offering the shelf's next free one; none when
// the author cancels, leaves it blank or the screen closed meanwhile.
platform::Task<std::optional<std::string>> VoiceScreen::askVoiceName(std::string title) {
  // The prompt needs a window to belong to. Without one the answer is none, just as if the author
  // had cancelled.
  Gtk::Window* parent = window();
  if (!parent) co_return std::nullopt;
  auto alive = alive_;
  platform::Task<std::optional<std::string>> asking =
      promptText(*parent, title, "Name", "Save", PromptOptions{.initial = cubit_->shelfName(), .selectAll = true});
  std::optional<std::string> answer = co_await asking;
  // The flag is tested first, and after the wait only locals are touched, since the screen may be
  // gone by then. Spaces around a name are dropped: " Anna " is returned as "Anna", and a name of
  // spaces alone counts as blank.
  if (!*alive || !answer || trimText(*answer).empty()) co_return std::nullopt;
  co_return trimText(*answer);
}

platform::Task<void> VoiceScreen::use() {
  std::optional<std::string> name;
  const auto* shelf = std::get_if<audio::ShelfVoice>(&cubit_->subject());
  // Only a shelf voice without an id, one not saved yet, needs a name. A shelf voice that has an
  // id, or a subject of another kind, goes straight to use() with no name. The pointer into the
  // subject is not read again after the wait below.
  if (shelf && !shelf->id) {
    platform::Task<std::optional<std::string>> asking = askVoiceName("New voice");
    name = co_await asking;
    // None may also mean that the screen was destroyed during the prompt, so returning here is
    // what keeps cubit_ from being reached through a dead object.
    if (!name) co_return;
  }
  platform::Task<void> using_ = cubit_->use(std::move(name));
  co_await using_;
}

platform::Task<void> VoiceScreen::saveToShelf() {
  platform::Task<std::optional<std::string>> asking = askVoiceName("Save to my voices");
  std::optional<std::string> name = co_await asking;
  // The same rule as in use(): without a name, nothing of the screen may be touched any more.
  if (!name) co_return;
  platform::Task<void> saving = cubit_->saveToShelf(std::move(*name));
  co_await saving;
}

}  // namespace tavro::ui::speech
