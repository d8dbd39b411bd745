/*
 * Gathers the facts the overflow menu is made from and runs the write page's document commands by
 * their id. State is read from the links at each call rather than kept here. Reading aloud and the
 * assistant each need both their service and their setting, which voiceOn and aiOn check together,
 * so code behind them may use the service pointer. Dialogs and prompts run as detached tasks, so
 * run can return before they end.
 */
#include "tavro/ui/write/write_document_actions.hpp"

#include "tavro/ui/inspector/inspector_sheet.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/write/pronunciation_dialogs.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <gtkmm/window.h>

#include <optional>

namespace tavro::ui::write {

bool WriteDocumentActions::aiOn() const {
  return links_.later.ai && links_.settings.state().aiMode != services::AiMode::off;
}

bool WriteDocumentActions::voiceOn() const { return links_.later.readAloud && links_.settings.state().voiceOn; }

bloc::OverflowContext WriteDocumentActions::overflowContext(bool wide) const {
  const bloc::EditorState& state = links_.editor.state();
  const services::AppSettings& settings = links_.settings.state();
  bloc::OverflowContext context;
  context.docId = state.docId;
  context.isScript = state.isScript;
  context.wide = wide;
  context.aiOn = aiOn();
  context.voiceOn = voiceOn();
  context.speakerColours = settings.speakerColours;
  context.canSayItAs = canSayItAs(state);
  context.canPronounceAs = canPronounceAs(state);
  const std::optional<std::string> entry = bloc::codexEntryOf(state.docId);
  for (const format::CodexEntry& known : links_.planNotes.state().codex) {
    // A document that is no codex entry leaves entry empty, so nothing matches and the flag keeps
    // its default.
    if (entry && known.id == *entry && known.kind == "character") context.codexCharacter = true;
  }
  if (aiOn()) {
    // A document not loaded, or one of blanks only, counts as having no text. The text is
    // flattened only when the assistant is on, as nothing else here needs it.
    const bool hasText = state.ops && !trimText(platform::toUtf8(state.ops->flatten().text)).empty();
    context.writeSceneLabel = links_.aiStarters.writeFromSynopsisLabel(state.docId, hasText);
  }
  return context;
}

void WriteDocumentActions::run(const std::string& id) {
  const bloc::EditorState& state = links_.editor.state();
  auto& editor = links_.editor;
  // An id whose extra condition fails, such as this one with no document open, matches no later
  // branch either, so nothing happens; the same goes for an unknown id.
  if (id == "inspector" && state.docId) {
    inspector::InspectorSheetLinks sheet{links_.session,  links_.binder,           links_.settings,
                                         links_.later.ai, platform::systemClock(), links_.messenger};
    platform::detach(inspector::showInspectorSheet(from_, sheet, *state.docId));
  } else if (id == "readAloud") {
    readAloud();
  } else if (id == "speakers") {
    editor.add(bloc::EditorSpeakersGuessed());
  } else if (id == "sayAs") {
    platform::detach(showSayItAs(from_, pronunciationLinks()));
  } else if (id == "pronounceAs") {
    platform::detach(showPronounceAs(from_, pronunciationLinks()));
  } else if (id == "writeScene" && state.docId) {
    platform::detach(links_.aiStarters.writeSceneFromSynopsis(*state.docId));
  } else if (id == "voice" && links_.characterVoice.openVoice) {
    if (const std::optional<std::string> entry = bloc::codexEntryOf(state.docId)) {
      links_.characterVoice.openVoice(audio::VoiceSubject{audio::CharacterVoice{*entry}});
    }
  } else if (id == "split") {
    editor.add(bloc::EditorSplitRequested());
  } else if (id == "target") {
    platform::detach(setTarget());
  } else if (id == "suggest") {
    // An empty request; startAi itself checks that the assistant is on.
    startAi({});
  }
}

PronunciationLinks WriteDocumentActions::pronunciationLinks() const {
  PronunciationLinks links{links_.editor, links_.session, links_.messenger, links_.later.prerenderer};
  links.readAloud = links_.later.readAloud;
  links.settings = &links_.settings;
  // Null where no speech is provided; otherwise it points at the object links_.speech refers to,
  // without owning it.
  links.speech = links_.speech ? &*links_.speech : nullptr;
  return links;
}

void WriteDocumentActions::readAloud() {
  const bloc::EditorState& state = links_.editor.state();
  // voiceOn also makes sure that the readAloud pointer used below is not null.
  if (!voiceOn() || !state.ops || !state.docId) return;
  links_.later.readAloud->playDocument(state.ops, *state.docId, state.title);
}

void WriteDocumentActions::startAi(bloc::AiStart request) {
  if (aiOn()) links_.later.ai->start(std::move(request));
}

platform::Task<void> WriteDocumentActions::setTarget() {
  auto* window = dynamic_cast<Gtk::Window*>(from_.get_toplevel());
  // get_toplevel gives a widget that is no window while from_ is not placed in one, and the prompt
  // needs a window.
  if (!window) co_return;
  const auto current = links_.editor.state().sessionTarget;
  PromptOptions options;
  options.initial = current ? std::to_string(*current) : "";
  options.hint = "e.g. 1000 (0 for none)";
  options.allowEmpty = true;
  // Taken before the wait: this object may be gone by the time the prompt is answered, so nothing
  // after co_await goes through this.
  auto& editor = links_.editor;
  platform::Task<std::optional<std::string>> asking = promptText(*window, "Words per day", "Target", "Save", options);
  const std::optional<std::string> typed = co_await asking;
  // No value leaves the target as it is. An empty text is an answer, since allowEmpty is set, and
  // goes to the parser like any other.
  if (typed) editor.add(bloc::EditorSessionTargetSet(bloc::parseSessionTarget(*typed)));
}

}  // namespace tavro::ui::write
