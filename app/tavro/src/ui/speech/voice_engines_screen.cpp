/*
 * Lists the speech engines in two groups, each row with at most one action, and asks for the
 * ElevenLabs key in a dialog of its own. redraw() takes a snapshot of the sources, makes the rows
 * anew and puts the keyboard focus back. A press goes through act() to the source that handles
 * that engine, and the source's next change brings another redraw. remove() and addKey() wait for
 * dialogs that may outlast the screen, so they copy what they need beforehand.
 */
#include "tavro/ui/speech/voice_engines_screen.hpp"

#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/settings/settings_rows.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/speech/engine_tile.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>

namespace tavro::ui::speech {

using bloc::EngineAction;
using platform::ui::keyed;

namespace {

Gtk::Label* engineLineLabel(const std::string& key, const std::string& text, const char* styleClass) {
  auto* label = keyed(Gtk::make_managed<Gtk::Label>(text), key);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->get_style_context()->add_class(styleClass);
  return label;
}

// Decides the group by itself: an engine with the dictation role is listed under Dictation even if
// it has other roles, so no engine appears in both groups.
bool isDictationEngine(const audio::EngineInfo& engine) { return engine.roles.count(audio::EngineRole::dictation) > 0; }

// The key is typed out of sight and goes back to the caller as typed; the
// voice studio trims it before it reaches the secret store.
class ElevenLabsKeyDialog : public Gtk::Dialog {
 public:
  explicit ElevenLabsKeyDialog(Gtk::Window& parent) : Gtk::Dialog("Your ElevenLabs key", parent, true) {
    platform::ui::setKey(*this, "speech.key.dialog");
    set_default_size(440, -1);
    auto* area = get_content_area();
    area->set_spacing(8);
    auto* text = Gtk::make_managed<Gtk::Label>(
        "Paste the API key from your ElevenLabs account. It is kept in this computer\u2019s keyring and sent only to "
        "ElevenLabs. Making voices there needs a paid ElevenLabs plan.");
    text->set_line_wrap(true);
    text->set_xalign(0);
    text->set_max_width_chars(50);
    auto* label = Gtk::make_managed<Gtk::Label>("API key");
    label->set_xalign(0);
    label->get_style_context()->add_class("muted");
    field_ = keyed(Gtk::make_managed<Gtk::Entry>(), "speech.key.field");
    field_->set_visibility(false);
    field_->set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
    field_->set_input_hints(Gtk::INPUT_HINT_NO_SPELLCHECK | Gtk::INPUT_HINT_NO_EMOJI);
    field_->get_accessible()->set_name("API key");
    // Enter in the field answers just as the Add key button does.
    field_->signal_activate().connect([this] { response(Gtk::RESPONSE_OK); });
    for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{text, label, field_}) {
      widget->set_margin_start(16);
      widget->set_margin_end(16);
      area->pack_start(*widget, Gtk::PACK_SHRINK);
    }
    auto* cancel = keyed(add_button("Cancel", Gtk::RESPONSE_CANCEL), "speech.key.cancel");
    cancel->get_style_context()->add_class("flat");
    auto* save = keyed(add_button("Add key", Gtk::RESPONSE_OK), "speech.key.save");
    save->get_style_context()->add_class("filled");
    signal_response().connect([this](int answer) { finish(answer); });
    signal_show().connect([this] { field_->grab_focus(); });
  }

  // The caller waits on this task and not on the dialog, which frees itself after it closes.
  platform::Task<std::optional<std::string>> result() { return closed_.task(); }

 private:
  // Only OK hands back the text; Cancel, Escape and closing the window all give none.
  void finish(int answer) {
    // Only the first answer counts. A second response would otherwise settle the task again and
    // post a second delete.
    if (closed_.isSettled()) return;
    closed_.complete(answer == Gtk::RESPONSE_OK ? std::optional<std::string>(field_->get_text().raw()) : std::nullopt);
    hide();
    // Freed once the signal that closed it has finished.
    platform::postToLoop([this] { delete this; });
  }

  Gtk::Entry* field_ = nullptr;
  platform::Completer<std::optional<std::string>> closed_;
};

}  // namespace

platform::Task<std::optional<std::string>> askElevenLabsKey(Gtk::Window& parent) {
  // Nobody else owns the dialog: it lives until finish() posts its own deletion. The task is
  // fetched before the dialog is shown, so the caller never needs the pointer.
  auto* dialog = new ElevenLabsKeyDialog(parent);
  auto result = dialog->result();
  dialog->show_all();
  return result;
}

VoiceEnginesScreen::VoiceEnginesScreen(VoiceEnginesLinks links)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  platform::ui::setKey(*this, "speech.engines.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar("Voice engines", links_.router), Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  platform::ui::setKeyboardPlace(*column);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(12);
  column->set_margin_bottom(24);
  space_ = engineLineLabel("speech.engines.space", "", "muted");
  error_ = engineLineLabel("speech.engines.error", "", "error");
  // Keeps the constructor's show_all() from revealing an empty error line; redraw() alone decides
  // whether it is seen.
  error_->set_no_show_all(true);
  column->pack_start(*space_, Gtk::PACK_SHRINK);
  column->pack_start(*error_, Gtk::PACK_SHRINK);
  column->pack_start(rows_, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*column);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  redraw();
  watching_ = bloc::watchSpeech(links_.sources, [this] { redrawSoon_(); });
  show_all();
}

VoiceEnginesScreen::~VoiceEnginesScreen() = default;

void VoiceEnginesScreen::redraw() {
  const bloc::SpeechHere here = bloc::speechHere(links_.sources);
  const bloc::VoicesState& voices = links_.sources.voices.state();
  // Sources that are missing go in as null. The pointers lead into the sources' live states, so
  // these inputs serve this one redraw and are not kept by the rows.
  const bloc::EngineRowInputs inputs{voices,
                                     links_.sources.voiceModels ? &links_.sources.voiceModels->state() : nullptr,
                                     links_.sources.mingInstall ? &links_.sources.mingInstall->state() : nullptr};
  space_->set_text(bloc::downloadsSpaceLine(here.engines));
  // A pack's failed download is said at its row instead.
  const bool errorAbove = voices.error && !voices.failedDownload;
  error_->set_text(errorAbove ? *voices.error : "");
  error_->set_visible(errorAbove);

  // The rows are made anew: the keyboard focus moves to the same control,
  // or to the new action of the same engine (Download after Cancel).
  auto* top = dynamic_cast<Gtk::Window*>(get_toplevel());
  const Gtk::Widget* focused = top ? top->get_focus() : nullptr;
  // Read before the rows are removed, since a removed widget loses the focus. A focus outside the
  // rows is left alone, because those controls are not remade.
  const std::string focusKey = focused && focused->is_ancestor(rows_) ? platform::ui::keyOf(*focused) : "";
  for (Gtk::Widget* child : rows_.get_children()) rows_.remove(*child);
  const std::string reading = here.readChosen.value_or(here.readAutomatic);
  // Dictation may have neither a chosen nor an automatic engine; the value is then empty, equals
  // no id, and no row is marked as in use.
  const std::optional<std::string> listening = here.dictationChosen ? here.dictationChosen : here.dictationAutomatic;
  rows_.pack_start(*keyed(settings::sectionHeading("Read aloud and making voices"), "speech.engines.reading"),
                   Gtk::PACK_SHRINK);
  // The first pass draws the reading engines and only notes whether there are others, so the
  // Dictation heading never stands over an empty group.
  bool anyDictation = false;
  for (const auto& engine : here.engines) {
    if (isDictationEngine(engine)) {
      anyDictation = true;
      continue;
    }
    rows_.pack_start(*engineRow(engine, engine.id == reading, inputs), Gtk::PACK_SHRINK);
  }
  if (anyDictation) {
    rows_.pack_start(*keyed(settings::sectionHeading("Dictation"), "speech.engines.dictation"), Gtk::PACK_SHRINK);
    for (const auto& engine : here.engines) {
      if (isDictationEngine(engine))
        rows_.pack_start(*engineRow(engine, engine.id == listening, inputs), Gtk::PACK_SHRINK);
    }
  }
  rows_.show_all();
  if (!focusKey.empty()) refocus(focusKey);
}

// Looks for the same control first. If its action has changed, the key is cut after its last dot,
// so "speech.engine.light.cancel" becomes "speech.engine.light." and the known actions are tried
// on it in turn. A row has at most one action button, so the order does not matter. If none is
// found, the focus is not set.
void VoiceEnginesScreen::refocus(const std::string& key) {
  if (Gtk::Widget* same = platform::ui::findKeyed(rows_, key)) {
    same->grab_focus();
    return;
  }
  const std::string engine = key.substr(0, key.rfind('.') + 1);
  for (EngineAction action : {EngineAction::download, EngineAction::cancel, EngineAction::remove, EngineAction::addKey,
                              EngineAction::removeKey}) {
    if (Gtk::Widget* other = platform::ui::findKeyed(rows_, engine + bloc::engineActionName(action))) {
      other->grab_focus();
      return;
    }
  }
}

// Stacks the tile over the lines that apply right now: progress while busy, an error, and a
// storage warning. What to show comes from engineRowView(); this method only turns it into
// widgets.
Gtk::Widget* VoiceEnginesScreen::engineRow(const audio::EngineInfo& engine, bool inUse,
                                           const bloc::EngineRowInputs& inputs) {
  const bloc::EngineRowView view = bloc::engineRowView(engine, inputs);
  const std::string key = "speech.engine." + engine.id;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  EngineTileOptions tile;
  tile.engine = engine;
  tile.inUse = inUse;
  tile.note = view.note;
  if (view.action != EngineAction::none) {
    auto* button =
        keyed(Gtk::make_managed<Gtk::Button>(view.actionLabel), key + "." + bloc::engineActionName(view.action));
    // Actions that add something get the stronger look, while cancelling and removing stay flat.
    const bool tonal = view.action == EngineAction::download || view.action == EngineAction::addKey;
    button->get_style_context()->add_class(tonal ? "tonal" : "flat");
    button->set_sensitive(view.actionEnabled);
    // Every engine's button reads alike: its name says which engine it acts
    // on by the engine's own name, as the Remove dialog does; the tile's
    // title ("Light", "Cloud") names only its kind.
    platform::ui::setAccessibleName(*button, view.actionLabel + " " + engine.model);
    // The engine is copied into the handler, because the parameter refers to the snapshot inside
    // redraw(), which is gone by the time anyone presses the button.
    button->signal_clicked().connect([this, action = view.action, engine] { act(action, engine); });
    tile.trailing = button;
  }
  row->pack_start(*Gtk::make_managed<EngineTile>(std::move(tile)), Gtk::PACK_SHRINK);
  if (view.busy()) {
    auto* progress = keyed(Gtk::make_managed<Gtk::ProgressBar>(), key + ".progress");
    platform::ui::setAccessibleName(*progress, "Downloading " + engine.model);
    // The status is read only while the row is busy. The clamp keeps a figure outside the range
    // from reaching the bar, which takes fractions from 0 to 1.
    progress->set_fraction(std::clamp(view.status->progress, 0.0, 1.0));
    row->pack_start(*progress, Gtk::PACK_SHRINK);
  }
  if (auto error = view.error()) row->pack_start(*engineLineLabel(key + ".error", *error, "error"), Gtk::PACK_SHRINK);
  // The warning gives way while a download runs, whereas the error line above is shown in either
  // case.
  if (!view.busy() && view.storageLow) {
    row->pack_start(*engineLineLabel(key + ".storageLow", *view.storageLow, "error"), Gtk::PACK_SHRINK);
  }
  return row;
}

// Passes a press to the method or source for it. The tasks are detached because a click handler
// cannot wait; their outcome shows in a later redraw. Removing the key means storing none, and
// unlike removing an engine it asks no question first.
void VoiceEnginesScreen::act(EngineAction action, const audio::EngineInfo& engine) {
  switch (action) {
    case EngineAction::none: break;
    case EngineAction::download: start(engine); break;
    case EngineAction::cancel: cancel(engine); break;
    case EngineAction::remove: platform::detach(remove(engine)); break;
    case EngineAction::addKey: platform::detach(addKey()); break;
    case EngineAction::removeKey: platform::detach(links_.sources.voices.setElevenLabsKey(std::nullopt)); break;
  }
}

// Looks for a voice pack first, then a dictation model, then the one engine known by its id.
// cancel() and remove() test in the same order, so all three reach the same source for an engine;
// a new kind of engine needs a branch in each. Without a match, or with the source missing,
// nothing happens.
void VoiceEnginesScreen::start(const audio::EngineInfo& engine) {
  if (engine.pack) {
    platform::detach(links_.sources.voices.download(*engine.pack));
  } else if (engine.dictationModel && links_.sources.voiceModels) {
    platform::detach(links_.sources.voiceModels->download(engine.dictationModel->id));
  } else if (engine.id == "ming" && links_.sources.mingInstall) {
    platform::detach(links_.sources.mingInstall->download());
  }
}

void VoiceEnginesScreen::cancel(const audio::EngineInfo& engine) {
  if (engine.pack) {
    // Takes no pack, unlike the call for a dictation model, which names the one to cancel.
    links_.sources.voices.cancelDownload();
  } else if (engine.dictationModel && links_.sources.voiceModels) {
    links_.sources.voiceModels->cancel(engine.dictationModel->id);
  } else if (engine.id == "ming" && links_.sources.mingInstall) {
    links_.sources.mingInstall->cancel();
  }
}

Gtk::Window* VoiceEnginesScreen::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

// The engine is taken by value, since a redraw during the question may destroy the button whose
// handler held it.
platform::Task<void> VoiceEnginesScreen::remove(audio::EngineInfo engine) {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  // The holders outlive the screen, which may close while the dialog asks.
  const bloc::SpeechSources sources = links_.sources;
  ConfirmOptions question;
  question.key = "speech.engine.removeDialog";
  question.title = bloc::removeEngineTitle(engine);
  question.text = bloc::removeEngineText(engine);
  question.cancelLabel = "Keep";
  question.confirmLabel = "Remove";
  question.confirmKey = "speech.engine.removeConfirm";
  question.destructive = true;
  platform::Task<bool> asking = confirmDialog(*parent, std::move(question));
  const bool removing = co_await asking;
  if (!removing) co_return;
  // Reading falls back to the automatic engine before the files go.
  if (sources.readEngine && sources.readEngine->stored() == engine.id) {
    platform::Task<void> choosing = sources.readEngine->choose(std::nullopt);
    co_await choosing;
  }
  // Uses the copied sources and not links_, as the screen may have closed during any of the waits
  // above.
  if (engine.pack) {
    platform::Task<void> deleting = sources.voices.deletePack(*engine.pack);
    co_await deleting;
  } else if (engine.dictationModel && sources.voiceModels) {
    platform::Task<void> deleting = sources.voiceModels->remove(engine.dictationModel->id);
    co_await deleting;
  } else if (engine.id == "ming" && sources.mingInstall) {
    platform::Task<void> deleting = sources.mingInstall->remove();
    co_await deleting;
  }
}

platform::Task<void> VoiceEnginesScreen::addKey() {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  // Both are fetched before the dialog opens, because the members may be gone when it closes.
  bloc::VoicesCubit& voices = links_.sources.voices;
  platform::ui::Messenger* messenger = links_.messenger;
  platform::Task<std::optional<std::string>> asking = askElevenLabsKey(*parent);
  const std::optional<std::string> key = co_await asking;
  // An empty or blank answer ends here just like Cancel, so it cannot replace a key that is
  // already stored. Any other answer is passed on with its surrounding blanks.
  if (!key || key->find_first_not_of(" \t\r\n") == std::string::npos) co_return;
  platform::Task<std::optional<std::string>> storing = voices.setElevenLabsKey(*key);
  const std::optional<std::string> failure = co_await storing;
  // A returned text means that storing failed, and none means it worked. Without a messenger the
  // failure is not shown from here.
  if (failure && messenger) messenger->show(platform::ui::SnackBar(*failure));
}

}  // namespace tavro::ui::speech
