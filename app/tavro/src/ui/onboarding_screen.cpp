#include "tavro/ui/onboarding_screen.hpp"

#include "tavro/ui/max_width_bin.hpp"
#include "tavro/ui/shared/radio_keys.hpp"
#include "tavro/ui/speech/engine_tile.hpp"

#include <tavro/bloc/dictation/voice_models_cubit.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <cmath>

namespace tavro::ui {

using bloc::OnboardingStep;
using bloc::WritingStyle;
using platform::Task;
using platform::ui::keyed;

namespace {

Gtk::Label* text(const std::string& content, const char* styleClass = nullptr) {
  auto* label = Gtk::make_managed<Gtk::Label>(content);
  label->set_line_wrap(true);
  label->set_xalign(0);
  if (styleClass) label->get_style_context()->add_class(styleClass);
  return label;
}

Gtk::Button* button(const std::string& label, const char* key, const char* styleClass) {
  auto* b = keyed(Gtk::make_managed<Gtk::Button>(label), key);
  b->get_style_context()->add_class(styleClass);
  return b;
}

Gtk::Box* column(const char* key) {
  auto* box = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12), key);
  box->set_margin_top(32);
  box->set_margin_bottom(32);
  box->set_margin_start(24);
  box->set_margin_end(24);
  return box;
}

struct StyleChoice {
  WritingStyle style;
  const char* key;
  const char* title;
  const char* description;
};
constexpr StyleChoice kStyles[] = {
    {WritingStyle::type, "onboarding.style.type", "Type", "Keyboard first. The mic stays one tap away."},
    {WritingStyle::talk, "onboarding.style.talk", "Talk", "Start with the microphone and dictate."},
    {WritingStyle::both, "onboarding.style.both", "Both", "Type when you think, talk when your hands are busy."},
};

// The holder is closed, and its handlers finish, before it is dropped.
Task<void> closeAndDrop(std::shared_ptr<bloc::OnboardingCubit> cubit) { co_await cubit->close(); }

// Keeps the holder alive while one of its operations runs, even when the
// screen goes first.
Task<void> holding(std::shared_ptr<bloc::OnboardingCubit> cubit, Task<void> work) {
  co_await work;
  (void)cubit;
}

// A model's download size as the voice step says it: whole megabytes.
std::string megabytes(std::int64_t bytes) {
  return std::to_string(std::llround(static_cast<double>(bytes) / 1e6)) + " MB";
}

const dictation::MoonshineModel* recommendedModel(const bloc::VoiceModelsState& models) {
  if (!models.loaded) return nullptr;
  for (const auto& entry : models.entries) {
    if (entry.model.id == models.recommendedId) return &entry.model;
  }
  return nullptr;
}

// The tile of a dictation model, marked installed or to download.
// Marked installed, or, with no Download of its own beside it, as one to
// download.
Gtk::Widget* modelTile(const dictation::MoonshineModel& model, bool installed) {
  const audio::DictationModelInfo info{model.id, model.label, model.downloadBytes()};
  speech::EngineTileOptions options;
  options.engine = audio::dictationEngine(info, installed, std::nullopt);
  if (!installed) options.note = "free download";
  return Gtk::make_managed<speech::EngineTile>(std::move(options));
}

}  // namespace

OnboardingScreen::OnboardingScreen(bloc::OnboardingSettings& settings, bloc::AppShellCubit& shell,
                                   platform::ui::Router& router, platform::ui::Messenger& messenger,
                                   OnboardingActions actions, bloc::VoiceModelsCubit* models)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      cubit_(std::make_shared<bloc::OnboardingCubit>(settings, shell)),
      shell_(shell),
      router_(router),
      messenger_(messenger),
      actions_(std::move(actions)),
      models_(models),
      hadProject_(shell.state().project.has_value()),
      shown_(cubit_->state()) {
  get_style_context()->add_class("tavro-page");
  auto* centred = Gtk::make_managed<MaxWidthBin>(560);
  centred->add(pages_);
  pack_start(*centred, Gtk::PACK_EXPAND_WIDGET);
  showStep();
  show_all();

  shellStates_ = shell_.stream().listen([this](const bloc::AppShellState& state) {
    bool hasProject = state.project.has_value();
    if (!hadProject_ && hasProject && cubit_->state().step == OnboardingStep::promise) cubit_->projectRestored();
    hadProject_ = hasProject;
  });
  states_ = cubit_->stream().listen([this](const bloc::OnboardingState& state) { onState(state); });
  // The voice step follows the catalogue as it loads and the models as
  // they are installed; the keyboard stays on the page.
  if (models_) {
    modelStates_ = models_->stream().listen([this](const bloc::VoiceModelsState&) {
      if (shown_.step != OnboardingStep::voice && shown_.step != OnboardingStep::done) return;
      auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
      Gtk::Widget* focus = window ? window->get_focus() : nullptr;
      const bool focused = focus && focus->is_ancestor(pages_);
      const std::string before = pages_.identity();
      showStep();
      if (focused && pages_.identity() != before && firstControl_) firstControl_->grab_focus();
    });
  }
}

OnboardingScreen::~OnboardingScreen() {
  *alive_ = false;
  platform::detach(closeAndDrop(cubit_));
}

void OnboardingScreen::onState(const bloc::OnboardingState& state) {
  bool stepChanged = state.step != shown_.step;
  bool errorChanged = state.error != shown_.error;
  shown_ = state;
  if (stepChanged) {
    showStep();
    // The keyboard goes on from the first control of the new page.
    if (firstControl_) firstControl_->grab_focus();
  } else {
    markPage();
  }
  if (errorChanged && state.error) messenger_.show(platform::ui::SnackBar(*state.error));
  // Going to Write replaces this screen: nothing may follow it here.
  if (stepChanged && state.step == OnboardingStep::done) router_.go("/write");
}

void OnboardingScreen::showStep() {
  auto step = shown_.step;
  const bool voice = step == OnboardingStep::voice || step == OnboardingStep::done;
  std::string identity = std::to_string(static_cast<int>(voice ? OnboardingStep::voice : step));
  if (voice) identity += "/" + voiceForm();
  // The page that shows stays, and with it the controls held here.
  if (identity == pages_.identity()) {
    markPage();
    return;
  }
  newProjectButton_ = nullptr;
  firstControl_ = nullptr;
  styleCards_.clear();
  switch (step) {
    case OnboardingStep::promise: pages_.show(promisePage(), identity); break;
    case OnboardingStep::howYouWrite: pages_.show(howYouWritePage(), identity); break;
    case OnboardingStep::voice:
    case OnboardingStep::done: pages_.show(voicePage(), identity); break;
  }
  markPage();
}

std::string OnboardingScreen::voiceForm() const {
  if (!models_) return "system";
  const bloc::VoiceModelsState& models = models_->state();
  const dictation::MoonshineModel* recommended = recommendedModel(models);
  if (!recommended) return "waiting";
  if (const auto active = models.activeModel()) return "installed:" + active->id;
  return "offer:" + recommended->id;
}

void OnboardingScreen::markPage() {
  if (newProjectButton_) {
    // The button is off while a project is made, which takes the focus
    // from it; the focus comes back with the button.
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    bool focused = window && window->get_focus() == newProjectButton_;
    if (shown_.busy && focused) refocusNewProject_ = true;
    newProjectButton_->set_sensitive(!shown_.busy);
    if (!shown_.busy && refocusNewProject_) {
      refocusNewProject_ = false;
      newProjectButton_->grab_focus();
    }
  }
  markingStyle_ = true;
  for (const StyleCard& choice : styleCards_) {
    bool chosen = choice.style == shown_.style;
    if (chosen) choice.card->set_active(true);
    auto style = choice.card->get_style_context();
    if (chosen) {
      style->add_class("chosen");
    } else {
      style->remove_class("chosen");
    }
    choice.checkMark->set_visible(chosen);
  }
  markingStyle_ = false;
}

Gtk::Widget* OnboardingScreen::promisePage() {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* page = column("onboarding.promise");
  auto* name = text("Tavro", "display-title");
  auto* ornament = text("❧", "ornament");
  auto* tagline = text("Plan it. Write it. Hear it.", "tagline");
  page->pack_start(*name, Gtk::PACK_SHRINK);
  page->pack_start(*ornament, Gtk::PACK_SHRINK);
  page->pack_start(*tagline, Gtk::PACK_SHRINK);
  for (const char* line : {"Write or dictate, wherever you are, offline.", "Chapters, scenes and plans in one place.",
                           "Never lose a word: a snapshot before every change."}) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    row->pack_start(*text("·  ", "bullet-mark"), Gtk::PACK_SHRINK);
    row->pack_start(*text(line), Gtk::PACK_EXPAND_WIDGET);
    page->pack_start(*row, Gtk::PACK_SHRINK);
  }

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* newProject = button("Start a new project", "onboarding.newProject", "filled");
  newProjectButton_ = newProject;
  firstControl_ = newProject;
  newProject->signal_clicked().connect([this] { platform::detach(startNewProject()); });
  auto* restoreButton = button("Restore a backup", "onboarding.restore", "outlined");
  restoreButton->signal_clicked().connect([this] { platform::detach(restore()); });
  auto* scrivener = button("Open a Scrivener project", "onboarding.scrivener", "outlined");
  scrivener->signal_clicked().connect([this] {
    if (actions_.onImportScrivener) actions_.onImportScrivener();
  });
  buttons->pack_start(*newProject, Gtk::PACK_SHRINK);
  buttons->pack_start(*restoreButton, Gtk::PACK_SHRINK);
  buttons->pack_start(*scrivener, Gtk::PACK_SHRINK);
  buttons->pack_start(*text("Import a copy; your Scrivener project isn’t changed.", "muted"), Gtk::PACK_SHRINK);
  auto* noAccount = text("No account, ever.", "muted");
  noAccount->set_xalign(0.5);
  buttons->pack_start(*noAccount, Gtk::PACK_SHRINK);
  page->pack_end(*buttons, Gtk::PACK_SHRINK);
  scroller->add(*page);
  return scroller;
}

Task<void> OnboardingScreen::startNewProject() {
  auto alive = alive_;
  auto cubit = cubit_;
  if (!actions_.newProjectSheet) co_return;
  std::optional<NewProjectRequest> request = co_await actions_.newProjectSheet(cubit->state().title);
  if (!*alive || !request) co_return;
  co_await cubit->createProject(request->title, request->type);
}

Task<void> OnboardingScreen::restore() {
  auto alive = alive_;
  auto cubit = cubit_;
  if (!actions_.onRestore) co_return;
  bool restored = co_await actions_.onRestore();
  if (restored && *alive) cubit->projectRestored();
}

Gtk::Widget* OnboardingScreen::howYouWritePage() {
  auto* page = column("onboarding.howYouWrite");
  page->pack_start(*text("Step 2", "step-label"), Gtk::PACK_SHRINK);
  page->pack_start(*text("How do you like to write?", "step-title"), Gtk::PACK_SHRINK);
  page->pack_start(*text("This only sets where you start. You can switch any time with one tap.", "muted"),
                   Gtk::PACK_SHRINK);
  // The cards are one group of choices: assistive tools read them as radio
  // buttons, the chosen one checked, and the keyboard takes them as such.
  Gtk::RadioButton::Group group;
  std::vector<Gtk::RadioButton*> cards;
  for (const auto& choice : kStyles) {
    auto* card = keyed(Gtk::make_managed<Gtk::RadioButton>(group), choice.key);
    card->set_mode(false);
    card->get_style_context()->add_class("card");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    words->pack_start(*text(choice.title, "card-title"), Gtk::PACK_SHRINK);
    words->pack_start(*text(choice.description, "muted"), Gtk::PACK_SHRINK);
    row->pack_start(*words, Gtk::PACK_EXPAND_WIDGET);
    auto* checkMark = text("✓", "check-mark");
    checkMark->set_no_show_all(true);  // shown on the chosen card only
    row->pack_end(*checkMark, Gtk::PACK_SHRINK);
    card->add(*row);
    styleCards_.push_back(StyleCard{choice.style, card, checkMark});
    cards.push_back(card);
    // The keyboard comes to the page on the chosen way.
    if (choice.style == shown_.style) firstControl_ = card;
    card->signal_toggled().connect([this, card, style = choice.style] {
      if (card->get_active() && !markingStyle_) cubit_->chooseStyle(style);
    });
    page->pack_start(*card, Gtk::PACK_SHRINK);
  }
  keyAsRadioGroup(cards);
  auto* next = button("Continue", "onboarding.continue", "filled");
  next->signal_clicked().connect([this] { platform::detach(holding(cubit_, cubit_->continueFromStyle())); });
  page->pack_end(*next, Gtk::PACK_SHRINK);
  return page;
}

Gtk::Widget* OnboardingScreen::voicePage() {
  auto* page = column("onboarding.voice");
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  auto* back = button("Back", "onboarding.back", "flat");
  back->set_image_from_icon_name("go-previous-symbolic");
  back->set_always_show_image(true);
  back->signal_clicked().connect([this] { cubit_->back(); });
  firstControl_ = back;
  top->pack_start(*back, Gtk::PACK_SHRINK);
  // Beside the Back button a wrapping label would break after "Step".
  Gtk::Label* step = text("Step 3", "step-label");
  step->set_line_wrap(false);
  top->pack_end(*step, Gtk::PACK_SHRINK);
  page->pack_start(*top, Gtk::PACK_SHRINK);
  page->pack_start(*text("❦", "ornament"), Gtk::PACK_SHRINK);
  page->pack_start(*text("Your voice, your words", "step-title"), Gtk::PACK_SHRINK);

  // Without a catalogue of its own the application dictates with the
  // desktop's recogniser.
  const bloc::VoiceModelsState* models = models_ ? &models_->state() : nullptr;
  const dictation::MoonshineModel* recommended = models ? recommendedModel(*models) : nullptr;
  const std::optional<dictation::MoonshineModel> active = models ? models->activeModel() : std::nullopt;
  if (!models) {
    page->pack_start(*text("Tavro takes dictation with your device's own speech recogniser. Where your device "
                           "supports it, recognition runs on the device; otherwise it may use a connection."),
                     Gtk::PACK_SHRINK);
  }
  if (!recommended) {
    page->pack_start(*text("Tavro's own offline dictation models will be offered here as a free download in a "
                           "coming update.",
                           "muted"),
                     Gtk::PACK_SHRINK);
  } else {
    const std::string size = megabytes(recommended->downloadBytes());
    auto* offer = keyed(text(active ? "Dictation runs entirely on this device, with:"
                                    : "Dictation here uses Tavro's own on-device dictation: a free " + size +
                                          " download, and nothing you say leaves this device."),
                        "onboarding.modelOffer");
    page->pack_start(*offer, Gtk::PACK_SHRINK);
    page->pack_start(*modelTile(active ? *active : *recommended, active.has_value()), Gtk::PACK_SHRINK);
  }
  page->pack_start(
      *text("Say \"edit\" before a command, like \"edit delete sentence\". Tap ? in Write for the full list.", "muted"),
      Gtk::PACK_SHRINK);

  if (recommended && !active) {
    // The download goes on in the models' holder while the author writes.
    auto* download =
        button("Download · " + megabytes(recommended->downloadBytes()), "onboarding.downloadModel", "filled");
    download->signal_clicked().connect([this, id = recommended->id] {
      platform::detach(models_->download(id));
      platform::detach(holding(cubit_, cubit_->finish()));
    });
    page->pack_end(*download, Gtk::PACK_SHRINK);
    return page;
  }
  auto* next = button(models ? "Continue" : "Use the system recogniser", "onboarding.useSystemVoice", "filled");
  next->signal_clicked().connect([this] { platform::detach(holding(cubit_, cubit_->finish())); });
  page->pack_end(*next, Gtk::PACK_SHRINK);
  return page;
}

}  // namespace tavro::ui
