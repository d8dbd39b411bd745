/*
 * Shows the sheet in which the author writes a request to the assistant and follows that request's
 * state. The constructor lays out the widgets once and then listens to the request, the credits
 * and dictation. The author's input goes to the request cubit, and its next state comes back
 * through onState to render, which decides what is visible and usable. Two flags, settingText_ and
 * renderingScope_, keep changes made by the code from being taken for the author's.
 * showAiRequestSheet puts the widget in a modal sheet and, once that has closed, settles what
 * becomes of the request.
 */
#include "tavro/ui/ai/ai_request_sheet.hpp"

#include "changed_text.hpp"
#include "tavro/ui/ai/ai_history_picker.hpp"
#include "tavro/ui/ai/ai_texts.hpp"
#include "tavro/ui/find_review_styles.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/dialog.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

namespace tavro::ui {

using bloc::AiPhase;
using bloc::AiRequestState;
using platform::ui::keyed;
using platform::ui::setKey;

namespace {

// One timer at this pace moves both the progress bar and the context loading bar.
constexpr auto kProgressPulse = std::chrono::milliseconds(120);

// A segment without a scope stands for the paragraph, and setTarget is then given the empty value.
struct ScopeSegment {
  const char* name;
  const char* label;
  std::optional<tavro::ai::ScopeKind> scope;
};
// A request about a chapter or the whole book is not offered: the AI does
// not carry those out. The scene is offered for requests that run over it.
constexpr ScopeSegment kScopeSegments[] = {
    {"paragraph", "Paragraph", std::nullopt},
    {"scene", "Scene", tavro::ai::ScopeKind::scene},
};

// Falls back to the paragraph for a request that is not project-wide, and for a scope that has no
// segment here. A project-wide request over the scene gives "scene".
std::string selectedScopeSegment(const AiRequestState& state) {
  if (state.kind != tavro::ai::RequestKind::projectWide) return "paragraph";
  for (const ScopeSegment& segment : kScopeSegments) {
    if (segment.scope == state.scopeKind) return segment.name;
  }
  return "paragraph";
}

// Whitespace alone counts as no request: render then shows the examples and disables Send, and
// submit does nothing.
bool blankRequest(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

Gtk::Label* sheetCaption(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->get_style_context()->add_class("section-header");
  return label;
}

void wrapSheetLabel(Gtk::Label& label) {
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
}

// Starting counts as listening, so a tap on the microphone while dictation is still starting stops
// it instead of starting it again.
bool dictationListening(const bloc::DictationHolder* dictation) {
  if (!dictation) return false;
  const bloc::DictationStatus status = dictation->dictationState().status;
  return status == bloc::DictationStatus::listening || status == bloc::DictationStatus::starting;
}

// What the heard line says for dictation's state; empty for nothing.
std::string heardText(const bloc::DictationState& state) {
  switch (state.status) {
    case bloc::DictationStatus::permissionDenied: return "Tavro isn\u2019t allowed to use the microphone.";
    case bloc::DictationStatus::unavailable: return "No speech recogniser is available.";
    case bloc::DictationStatus::error: return "The microphone stopped. Tap it to try again.";
    // The remaining states show the words as heard so far; when there are none, renderVoice hides
    // the line.
    default: return state.partial;
  }
}

// Names the same three states that have a sentence of their own in heardText; a new one belongs in
// both places.
bool heardIsTrouble(bloc::DictationStatus status) {
  return status == bloc::DictationStatus::permissionDenied || status == bloc::DictationStatus::unavailable ||
         status == bloc::DictationStatus::error;
}

}  // namespace

// Packs the parts in the order they appear, from top to bottom. A part that comes and goes has
// set_no_show_all, so that neither the show_all here nor the one in showAiRequestSheet reveals it
// and render alone decides. show_all does not reach the children of such a part either, so they
// are shown separately.
AiRequestSheet::AiRequestSheet(AiRequestSheetLinks links, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), links_(std::move(links)), close_(std::move(close)) {
  setKey(*this, "ai.sheet");
  useFindReviewStyles(*this);
  set_border_width(20);
  pack_start(*header(), Gtk::PACK_SHRINK);
  setKey(mode_, "ai.mode");
  mode_.set_xalign(0);
  mode_.get_style_context()->add_class("muted");
  pack_start(mode_, Gtk::PACK_SHRINK);
  pack_start(*requestRow(), Gtk::PACK_SHRINK);

  for (Gtk::Label* label : {&heard_, &voiceHint_}) {
    wrapSheetLabel(*label);
    label->set_no_show_all(true);
    pack_start(*label, Gtk::PACK_SHRINK);
  }
  setKey(heard_, "ai.heard");
  heard_.set_markup("");
  setKey(voiceHint_, "ai.voiceHint");
  voiceHint_.set_text("Say \u201cedit send\u201d to send it, or \u201cedit cancel\u201d.");
  voiceHint_.get_style_context()->add_class("muted");

  examples_.set_no_show_all(true);
  pack_start(examples_, Gtk::PACK_SHRINK);

  setKey(needsFullAi_, "ai.needsFullAi");
  needsFullAi_.get_style_context()->add_class("banner");
  needsFullAi_.get_style_context()->add_class("amber");
  auto* needsText = Gtk::make_managed<Gtk::Label>("That needs Full AI. Switch in Manage?");
  wrapSheetLabel(*needsText);
  auto* switchMode = keyed(Gtk::make_managed<Gtk::Button>("Settings"), "ai.switchMode");
  switchMode->signal_clicked().connect([this] {
    links_.requests.dismiss();
    // The link is optional; without it the button still dismisses the request.
    if (links_.openSettings) links_.openSettings();
  });
  needsFullAi_.pack_start(*needsText, Gtk::PACK_EXPAND_WIDGET);
  needsFullAi_.pack_start(*switchMode, Gtk::PACK_SHRINK);
  needsFullAi_.set_no_show_all(true);
  // The sheet's show_all stops at the banner, so its sentence and button
  // are shown here, to come with it.
  needsFullAi_.show_all_children();
  pack_start(needsFullAi_, Gtk::PACK_SHRINK);

  pack_start(*scopeSection(), Gtk::PACK_SHRINK);
  pack_start(*contextSection(), Gtk::PACK_SHRINK);

  setKey(estimate_, "ai.estimate");
  setKey(warn_, "ai.warn");
  setKey(estimateHint_, "ai.estimate.hint");
  estimateHint_.get_style_context()->add_class("muted");
  warn_.get_style_context()->add_class("banner");
  warn_.get_style_context()->add_class("amber");
  for (Gtk::Label* label : {&estimate_, &warn_, &estimateHint_}) {
    wrapSheetLabel(*label);
    label->set_no_show_all(true);
    pack_start(*label, Gtk::PACK_SHRINK);
  }

  pack_start(errorBanner_, Gtk::PACK_SHRINK);

  setKey(progress_, "ai.progress");
  progress_.set_xalign(0);
  progress_.get_style_context()->add_class("muted");
  progressBox_.pack_start(progressBar_, Gtk::PACK_SHRINK);
  progressBox_.pack_start(progress_, Gtk::PACK_SHRINK);
  // Shown once here, so that render need only switch the box around them.
  progressBar_.show();
  progress_.show();
  progressBox_.set_no_show_all(true);
  pack_start(progressBox_, Gtk::PACK_SHRINK);

  pack_start(*buttons(), Gtk::PACK_SHRINK);
  show_all();

  // The field starts with the request's text; that is no edit by the author,
  // which would clear a failed request's error.
  settingText_ = true;
  request_.set_text(links_.requests.state().text);
  settingText_ = false;
  // The first drawing uses the current state directly, before the listeners below are in place.
  render(links_.requests.state());
  // The field takes the keyboard only for a request that is still empty and was not begun by
  // voice.
  if (links_.requests.state().text.empty() && !links_.requests.state().voice) request_.grab_focus();
  states_ = links_.requests.stream().listen([this](const AiRequestState& state) { onState(state); });
  credits_ = links_.credits.stream().listen([this](const bloc::CreditsState& state) { showCredits(state); });
  if (links_.dictation) {
    dictationStates_ =
        links_.dictation->dictationStates().listen([this](const bloc::DictationState&) { renderVoice(); });
  }
  // Returning true keeps the timer going until the destructor disconnects it. A hidden bar is not
  // pulsed.
  pulse_ = Glib::signal_timeout().connect(
      [this] {
        if (progressBox_.get_visible()) progressBar_.pulse();
        if (contextLoading_.get_visible()) contextLoading_.pulse();
        return true;
      },
      kProgressPulse.count());
}

AiRequestSheet::~AiRequestSheet() {
  *alive_ = false;
  // The timer's slot captures this, so it must not run once the members are gone.
  pulse_.disconnect();
  // Dictation that this sheet started ends with it; other dictation runs on.
  if (startedDictation_ && dictationListening(links_.dictation)) links_.dictation->stop();
}

Gtk::Widget* AiRequestSheet::header() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* sparkle = Gtk::make_managed<Gtk::Image>("starred-symbolic", Gtk::ICON_SIZE_BUTTON);
  auto* title = Gtk::make_managed<Gtk::Label>("Ask the assistant");
  title->get_style_context()->add_class("card-title");
  setKey(creditsChip_, "ai.credits");
  // Fills the chip at once, since the credits stream is listened to only at the end of the
  // constructor.
  showCredits(links_.credits.state());
  creditsChip_.set_tooltip_text("AI credits");
  creditsChip_.get_style_context()->add_class("chip");
  // Keeps a later show_all from bringing back the chip after render has hidden it.
  creditsChip_.set_no_show_all(true);
  creditsChip_.show();
  creditsChip_.signal_clicked().connect([this] {
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    if (links_.openCredits && window) links_.openCredits(*window);
  });
  row->pack_start(*sparkle, Gtk::PACK_SHRINK);
  row->pack_start(*title, Gtk::PACK_SHRINK);
  row->pack_end(creditsChip_, Gtk::PACK_SHRINK);
  return row;
}

void AiRequestSheet::showCredits(const bloc::CreditsState& state) {
  creditsChip_.set_label(state.balanceLabel());
  // The chip shows a bare number, or a dash while the balance is not known.
  platform::ui::setAccessibleName(creditsChip_, state.balance ? "AI credits: " + state.balanceLabel() + " left"
                                                              : "AI credits: balance not known yet");
}

Gtk::Widget* AiRequestSheet::requestRow() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  setKey(request_, "ai.request");
  platform::ui::setAccessibleName(request_, "Request");
  request_.set_placeholder_text("What would you like? e.g. fix the spelling in this paragraph");
  request_.set_activates_default(false);
  request_.signal_changed().connect([this] {
    // set_text fires this signal as well, so the flag tells the author's typing from text put in
    // by onState, use or the constructor.
    if (!settingText_) links_.requests.setText(request_.get_text());
  });
  request_.signal_activate().connect([this] { submit(); });
  setKey(mic_, "ai.mic");
  mic_.set_relief(Gtk::RELIEF_NONE);
  mic_.set_no_show_all(true);
  mic_.signal_clicked().connect([this] { toggleMic(); });
  setKey(historyButton_, "ai.history");
  historyButton_.set_relief(Gtk::RELIEF_NONE);
  historyButton_.set_image_from_icon_name("document-open-recent-symbolic");
  historyButton_.set_tooltip_text("Earlier instructions");
  historyButton_.get_accessible()->set_name("Earlier instructions");
  historyButton_.set_no_show_all(true);
  historyButton_.signal_clicked().connect([this] { platform::detach(pickHistory()); });
  row->pack_start(request_, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(mic_, Gtk::PACK_SHRINK);
  row->pack_start(historyButton_, Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* AiRequestSheet::scopeSection() {
  setKey(scope_, "ai.scope");
  scope_.pack_start(*sheetCaption("Acts on"), Gtk::PACK_SHRINK);
  auto* segments = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  segments->get_style_context()->add_class("linked");
  segments->get_style_context()->add_class("segmented");
  for (const ScopeSegment& segment : kScopeSegments) {
    auto* button = keyed(Gtk::make_managed<Gtk::ToggleButton>(segment.label), std::string("ai.scope.") + segment.name);
    button->signal_toggled().connect([this, button, scope = segment.scope] {
      // A change of segment fires twice, once for the button going on and once for the one going
      // off, and only the first sets the target. The next render turns the other button off. The
      // flag covers the set_active calls that render itself makes.
      if (renderingScope_ || !button->get_active()) return;
      links_.requests.setTarget(scope);
    });
    segments_.emplace_back(segment.name, button);
    segments->pack_start(*button, Gtk::PACK_SHRINK);
  }
  scope_.pack_start(*segments, Gtk::PACK_SHRINK);

  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* planTitle = Gtk::make_managed<Gtk::Label>("Include Plan and notes");
  planTitle->set_xalign(0);
  auto* planSubtitle = Gtk::make_managed<Gtk::Label>("Plan notes, the mind map, and your characters and places");
  wrapSheetLabel(*planSubtitle);
  planSubtitle->get_style_context()->add_class("muted");
  texts->pack_start(*planTitle, Gtk::PACK_SHRINK);
  texts->pack_start(*planSubtitle, Gtk::PACK_SHRINK);
  setKey(includePlan_, "ai.includePlan");
  includePlan_.get_accessible()->set_name("Include Plan and notes");
  includePlan_.set_valign(Gtk::ALIGN_CENTER);
  includePlan_.property_active().signal_changed().connect([this] {
    // render sets this switch too, and that must not go back to the cubit as a choice.
    if (!renderingScope_) links_.requests.setIncludePlan(includePlan_.get_active());
  });
  includePlanRow_.pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  includePlanRow_.pack_start(includePlan_, Gtk::PACK_SHRINK);
  includePlanRow_.set_no_show_all(true);
  scope_.pack_start(includePlanRow_, Gtk::PACK_SHRINK);
  scope_.set_no_show_all(true);
  // This stops at includePlanRow_, which has set_no_show_all, so the children of that row need
  // their own call below.
  scope_.show_all_children();
  includePlanRow_.show_all_children();
  return &scope_;
}

// Each part is kept out of show_all separately, because render shows either the loading bar or the
// caption, chips and button.
Gtk::Widget* AiRequestSheet::contextSection() {
  contextLoading_.set_no_show_all(true);
  contextCaption_.set_xalign(0);
  contextCaption_.get_style_context()->add_class("section-header");
  chips_.set_selection_mode(Gtk::SELECTION_NONE);
  chips_.set_homogeneous(false);
  chips_.set_row_spacing(4);
  chips_.set_column_spacing(4);
  setKey(fullRequest_, "ai.fullRequest");
  fullRequest_.set_relief(Gtk::RELIEF_NONE);
  fullRequest_.set_halign(Gtk::ALIGN_START);
  fullRequest_.signal_clicked().connect([this] { showFullRequest(); });
  context_.pack_start(contextLoading_, Gtk::PACK_SHRINK);
  context_.pack_start(contextCaption_, Gtk::PACK_SHRINK);
  context_.pack_start(chips_, Gtk::PACK_SHRINK);
  context_.pack_start(fullRequest_, Gtk::PACK_SHRINK);
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&contextCaption_, &chips_, &fullRequest_}) {
    part->set_no_show_all(true);
  }
  context_.set_no_show_all(true);
  return &context_;
}

Gtk::Widget* AiRequestSheet::buttons() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_homogeneous(true);
  setKey(cancel_, "ai.cancel");
  setKey(send_, "ai.send");
  cancel_.get_style_context()->add_class("outlined");
  send_.get_style_context()->add_class("filled");
  cancel_.signal_clicked().connect([this] {
    // While a request runs the button stops that run; otherwise it drops the request.
    if (links_.requests.state().phase == AiPhase::running) {
      links_.requests.cancel();
    } else {
      links_.requests.dismiss();
    }
  });
  send_.signal_clicked().connect([this] { platform::detach(links_.requests.send()); });
  row->pack_start(cancel_, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(send_, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Brings the field into line with the state, asks for the sheet to close when the request has
// reached its end, and otherwise renders. A state that differs in, say, the estimate alone goes
// straight to render.
void AiRequestSheet::onState(const AiRequestState& state) {
  // Only a new phase or text changes what the field holds or closes the sheet.
  const bool moved = !shown_ || shown_->phase != state.phase || shown_->text != state.text;
  if (moved) {
    // The field is compared in its cleaned form, so a difference that clean removes does not
    // rewrite the text and move the cursor while the author is typing.
    if (state.text != bloc::AiRequestCubit::clean(request_.get_text())) {
      settingText_ = true;
      request_.set_text(state.text);
      request_.set_position(-1);
      settingText_ = false;
    }
    // In these four phases the sheet has nothing left to show. Composing, running and failed keep
    // it open.
    if (state.phase == AiPhase::idle || state.phase == AiPhase::proposal || state.phase == AiPhase::changeset ||
        state.phase == AiPhase::answer) {
      // Closed after this delivery, not inside it.
      Glib::signal_idle().connect_once([alive = std::weak_ptr<bool>(alive_), close = close_] {
        // The sheet may be gone by the time the idle call comes, hence the flag and the copied
        // callback.
        if (auto living = alive.lock(); living && *living && close) close();
      });
      return;
    }
  }
  render(state);
}

// Sets the widgets from the state alone, so it can be called again at any time with the same
// result. Examples and chips are rebuilt only when they need to be.
void AiRequestSheet::render(const AiRequestState& state) {
  // Kept for onState, which compares the next state's phase and text with it.
  shown_ = state;
  const bool running = state.phase == AiPhase::running;
  const bool needsFullAi = state.kind == tavro::ai::RequestKind::needsFullAi;
  const bool projectWide = state.kind == tavro::ai::RequestKind::projectWide;
  const bool empty = blankRequest(state.text);

  setChangedText(mode_, modeLine(state.mode));
  // A model on the author's own key bills there: the relay's credits do not count.
  creditsChip_.set_visible(!state.billedBy);
  historyButton_.set_visible(!links_.history.all().empty());
  renderVoice();

  examples_.set_visible(empty);
  if (empty) renderExamples(state.mode);

  needsFullAi_.set_visible(needsFullAi);
  scope_.set_visible(!needsFullAi);
  // set_active fires the toggle handlers before it returns, so the flag must cover all the calls
  // down to where it is cleared.
  renderingScope_ = true;
  const std::string selected = selectedScopeSegment(state);
  for (auto& [name, button] : segments_) {
    button->set_active(name == selected);
    // The paragraph can be chosen only when the request knows of one, and no segment can be
    // changed during a run.
    button->set_sensitive(!running && (name != "paragraph" || state.paraId.has_value()));
    // A scope is offered only where a request over it runs.
    button->set_visible(name != "scene" || state.sceneRuns() || selected == "scene");
  }
  includePlanRow_.set_visible(projectWide);
  includePlan_.set_active(state.includePlan);
  includePlan_.set_sensitive(!running);
  renderingScope_ = false;

  // The context list belongs to paragraph requests: a project-wide one, one that needs Full AI and
  // a blank one have none to show.
  const bool showsContext = !needsFullAi && !projectWide && !empty;
  context_.set_visible(showsContext);
  const bool loading = state.loadingContext && !running;
  contextLoading_.set_visible(showsContext && loading);
  // Needs loading to be over, so the chips and the loading bar do not show together.
  const bool hasChips = showsContext && !loading && !state.blocks.empty();
  contextCaption_.set_visible(hasChips);
  chips_.set_visible(hasChips);
  fullRequest_.set_visible(hasChips);
  if (hasChips) renderChips(state);

  const std::optional<std::string> estimate = state.estimateLabel();
  // A running request keeps its estimate even when its text is blank.
  const bool showsEstimate = (!empty || running) && estimate && !needsFullAi;
  estimate_.set_visible(showsEstimate);
  if (showsEstimate) setChangedText(estimate_, "Estimate: " + *estimate);
  // The warning goes with the estimate and is not shown without it.
  warn_.set_visible(showsEstimate && state.warn);
  if (state.warn) setChangedText(warn_, warnText(links_.settings.state().aiWarnUsd));
  estimateHint_.set_visible(empty && !running);

  errorBanner_.follow(state.error, state.insufficientCredits);

  progressBox_.set_visible(running);
  // Stands in until the run reports progress of its own.
  setChangedText(progress_, state.progress.value_or("Working\u2026"));

  setChangedLabel(send_, running ? "Working\u2026" : "Send");
  // Over the cap, sending would send nothing.
  send_.set_sensitive(!running && !needsFullAi && !empty && !state.overCap);
}

// render calls this for each state with blank text, so the buttons are rebuilt only when the mode
// differs from the one they were made for.
void AiRequestSheet::renderExamples(services::AiMode mode) {
  if (examplesMode_ == mode) return;
  examplesMode_ = mode;
  // get_children returns a list of its own, so children can be removed while the loop goes over
  // it.
  for (Gtk::Widget* child : examples_.get_children()) examples_.remove(*child), delete child;
  examples_.pack_start(*sheetCaption("Try"), Gtk::PACK_SHRINK);
  const std::vector<std::string> examples = exampleRequests(mode);
  for (std::size_t i = 0; i < examples.size(); ++i) {
    auto* line =
        keyed(Gtk::make_managed<Gtk::Button>("\u201c" + examples[i] + "\u201d"), "ai.example." + std::to_string(i));
    line->set_relief(Gtk::RELIEF_NONE);
    line->set_halign(Gtk::ALIGN_START);
    // The text is copied into the handler, because the list of examples ends with this call.
    line->signal_clicked().connect([this, text = examples[i]] { use(text); });
    examples_.pack_start(*line, Gtk::PACK_SHRINK);
  }
  examples_.show_all_children();
}

// Makes one chip per context block. A block is known by its position, which is what toggleChip
// takes and what removed holds. With three blocks, the first being the target, and removed holding
// 2, chip 0 has no second button, chip 1 gets one to leave it out, and chip 2 is struck through
// with a plus before it.
void AiRequestSheet::renderChips(const AiRequestState& state) {
  // render runs for each new state; skipping the rebuild here keeps the buttons, and with them the
  // keyboard focus, in place.
  if (chipBlocks_ == state.blocks.size() && chipRemoved_ == state.removed && !chips_.get_children().empty()) return;
  chipBlocks_ = state.blocks.size();
  chipRemoved_ = state.removed;
  for (Gtk::Widget* child : chips_.get_children()) chips_.remove(*child), delete child;
  for (std::size_t i = 0; i < state.blocks.size(); ++i) {
    const tavro::ai::ContextBlock& block = state.blocks[i];
    const std::string key = "ai.chip." + std::to_string(i);
    const int index = static_cast<int>(i);
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    chip->get_style_context()->add_class("linked");
    auto* label = keyed(Gtk::make_managed<Gtk::Button>(), key);
    label->get_style_context()->add_class("chip");
    // A name from the project's files, however long, shows cut on its line.
    Gtk::Label* text = nameLabel(block.title);
    label->add(*text);
    // Tested first, so the target gets no click handler and cannot be left out from here.
    if (block.kind == tavro::ai::ContextKind::target) {
      label->set_tooltip_text("Always included");
      chip->pack_start(*label, Gtk::PACK_SHRINK);
    } else if (state.removed.count(index) > 0) {
      auto* add = keyed(Gtk::make_managed<Gtk::Button>("+"), key + ".add");
      platform::ui::setAccessibleName(*add, "Include " + block.title);
      add->get_style_context()->add_class("chip");
      // The plus and the struck name do the same, so a tap anywhere on the chip brings the block
      // back.
      add->signal_clicked().connect([this, index] { links_.requests.toggleChip(index); });
      Pango::AttrList struck;
      auto line = Pango::Attribute::create_attr_strikethrough(true);
      struck.insert(line);
      text->set_attributes(struck);
      text->get_style_context()->add_class("muted");
      label->set_tooltip_text("Left out: tap to include it");
      label->signal_clicked().connect([this, index] { links_.requests.toggleChip(index); });
      chip->pack_start(*add, Gtk::PACK_SHRINK);
      chip->pack_start(*label, Gtk::PACK_SHRINK);
    } else {
      label->set_tooltip_text("Included: tap to leave it out");
      label->signal_clicked().connect([this, index] { links_.requests.toggleChip(index); });
      auto* remove = keyed(Gtk::make_managed<Gtk::Button>("\u00d7"), key + ".remove");
      platform::ui::setAccessibleName(*remove, "Leave out " + block.title);
      remove->get_style_context()->add_class("chip");
      remove->set_tooltip_text("Leave it out");
      remove->signal_clicked().connect([this, index] { links_.requests.toggleChip(index); });
      chip->pack_start(*label, Gtk::PACK_SHRINK);
      chip->pack_start(*remove, Gtk::PACK_SHRINK);
    }
    chips_.add(*chip);
    // The chip's buttons take the keyboard; the box's slot around them is
    // no stop of its own.
    if (auto* slot = chip->get_parent()) slot->set_can_focus(false);
  }
  chips_.show_all_children();
}

// Both must hold: dictation that is listening while requests do not take voice leaves this button
// looking off.
bool AiRequestSheet::micOn() const { return links_.requests.takesVoice() && dictationListening(links_.dictation); }

// Reads the request's state itself, because it is called on dictation changes and from toggleMic
// as well as from render.
void AiRequestSheet::renderVoice() {
  const AiRequestState& state = links_.requests.state();
  const bool running = state.phase == AiPhase::running;
  const bool voiceInput = links_.dictation && links_.settings.state().voiceOn;
  mic_.set_visible(voiceInput && !running);
  const bool on = micOn();
  const std::string icon = on ? "microphone-sensitivity-high-symbolic" : "audio-input-microphone-symbolic";
  // The icon name also serves as the record of what the button shows, so icon, tooltip and
  // accessible name change together and only when needed.
  if (icon != micIcon_) {
    micIcon_ = icon;
    mic_.set_image_from_icon_name(icon);
    mic_.set_tooltip_text(on ? "Stop listening" : "Say your request");
    platform::ui::setAccessibleName(mic_, on ? "Stop listening" : "Say your request");
  }
  const bool voiceLines = voiceInput && state.voice && !running;
  // voiceLines includes voiceInput, which is false without dictation, so the pointer is not
  // followed when it is null.
  std::string heard = voiceLines ? heardText(links_.dictation->dictationState()) : "";
  heard_.set_visible(!heard.empty());
  // Heard words go into markup, so characters such as & and < must be escaped. get_text returns
  // the text without the tags, which makes the comparison work.
  if (heard_.get_text() != heard) heard_.set_markup("<i>" + Glib::Markup::escape_text(heard) + "</i>");
  const bool trouble = voiceLines && heardIsTrouble(links_.dictation->dictationState().status);
  // One class is taken off as the other goes on, so the line is either muted or an error, not
  // both.
  heard_.get_style_context()->remove_class(trouble ? "muted" : "error");
  heard_.get_style_context()->add_class(trouble ? "error" : "muted");
  voiceHint_.set_visible(voiceLines);
}

// Puts a ready-made text in the field and tells the cubit once, by hand, since the flag silences
// the field's own signal. The field is set first, so the state that follows finds it up to date.
void AiRequestSheet::use(const std::string& text) {
  settingText_ = true;
  request_.set_text(text);
  request_.set_position(-1);
  settingText_ = false;
  links_.requests.setText(text);
}

// Enter in the field does not pass through the Send button, so a disabled button would not stop
// it; these cases are tested here.
void AiRequestSheet::submit() {
  const AiRequestState& state = links_.requests.state();
  if (state.phase == AiPhase::running || state.kind == tavro::ai::RequestKind::needsFullAi ||
      blankRequest(state.text)) {
    return;
  }
  platform::detach(links_.requests.send());
}

// Stops dictation when it is on for this request. Otherwise the request is set to take voice
// first, and only then is dictation started, so the first words have somewhere to go.
void AiRequestSheet::toggleMic() {
  if (!links_.dictation) return;
  if (micOn()) {
    links_.dictation->stop();
    startedDictation_ = false;
  } else {
    links_.requests.listenByVoice();
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
    // Dictation that already runs is used as it is. startedDictation_ then stays unset, and the
    // destructor leaves that dictation running.
    if (!dictationListening(links_.dictation)) {
      links_.dictation->start();
      startedDictation_ = true;
    }
  }
  renderVoice();
}

// Opens the list of earlier instructions and puts the chosen one in the field, replacing what was
// there.
platform::Task<void> AiRequestSheet::pickHistory() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) co_return;
  std::weak_ptr<bool> alive = alive_;
  platform::Task<std::optional<std::string>> picking = pickAiHistory(*window, links_.history);
  const std::optional<std::string> picked = co_await picking;
  // The sheet can be destroyed while the picker is open, so this comes before any member is used.
  if (alive.expired() || !*alive.lock()) co_return;
  if (picked) {
    use(*picked);
  } else {
    // With nothing picked, the sheet is drawn again so that the history button follows what the
    // history holds now.
    render(links_.requests.state());
  }
}

// Shows the request as it stands when the button is pressed; the text does not follow later
// changes.
void AiRequestSheet::showFullRequest() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  auto* dialog = new Gtk::Dialog("The full request", true);
  if (window) dialog->set_transient_for(*window);
  setKey(*dialog, "ai.fullRequest.dialog");
  auto* text = keyed(Gtk::make_managed<Gtk::Label>(links_.requests.fullRequest()), "ai.fullRequest.text");
  wrapSheetLabel(*text);
  text->set_selectable(true);
  text->set_valign(Gtk::ALIGN_START);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_size_request(520, 360);
  scroller->add(*text);
  dialog->get_content_area()->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  setKey(*dialog->add_button("Close", Gtk::RESPONSE_CLOSE), "ai.fullRequest.close");
  // No one else owns the dialog, so it deletes itself, and does so from an idle call because its
  // own signal is still running here.
  dialog->signal_response().connect([dialog](int) {
    dialog->hide();
    Glib::signal_idle().connect_once([dialog] { delete dialog; });
  });
  dialog->show_all();
}

// Shows the sheet and finishes when it has closed. What the sheet closed with is not used: the
// request's own phase tells what happened.
platform::Task<void> showAiRequestSheet(Gtk::Window& parent, AiRequestSheetLinks links) {
  SheetOptions options;
  options.key = "ai.sheet.window";
  options.tall = true;
  options.openFraction = 0.8;
  options.maxFraction = 0.95;
  bloc::AiRequestCubit& requests = links.requests;
  const long long openedFor = requests.state().seq;
  platform::Task<std::optional<bool>> shown =
      showModalSheet<bool>(parent, options, [links](SheetCloser<bool> closer) -> Gtk::Widget* {
        // The column scrolls when the window is too low for all of it.
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
        scroller->set_propagate_natural_height(true);
        // This callback is what onState calls once the request has reached its end.
        scroller->add(*Gtk::make_managed<AiRequestSheet>(links, [closer] { closer.dismiss(); }));
        scroller->show_all();
        return scroller;
      });
  co_await shown;
  // A request begun while this sheet was closing is not this sheet's to end.
  if (requests.state().seq != openedFor) co_return;
  // Closing the sheet on a request not yet sent, or on a failed one, ends it. One that is running
  // goes on, and the cubit is told that it no longer has a sheet. The other phases are left alone,
  // because their result is shown elsewhere.
  switch (requests.state().phase) {
    case AiPhase::composing:
    case AiPhase::failed: requests.dismiss(); break;
    case AiPhase::running: requests.runningInBackground(); break;
    default: break;
  }
}

}  // namespace tavro::ui
