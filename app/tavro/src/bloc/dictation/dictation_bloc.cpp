/*
 * Runs voice dictation from the microphone to the document. An engine's segments and state changes
 * are turned into events of this bloc; a partial segment is only previewed, while a final one
 * passes through the grammar, and the resulting actions insert text, run commands or show a chip.
 * The chip's buttons lead back here to undo, retype or run a suggestion. Because a stop or a close
 * can happen while a coroutine is suspended, stops_ and closed_ are checked after waits. An engine
 * has to be attached before it starts, or its first segments would go unheard.
 */
#include "tavro/bloc/dictation/dictation_bloc.hpp"

#include <tavro_ai/context.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/text/word_characters.hpp>
#include <tavro_text/offsets.hpp>
#include <tavro_text/utf.hpp>
#include <tavro_voice_grammar/describe.hpp>
#include <tavro_voice_grammar/flat_doc.hpp>
#include <tavro_voice_grammar/parser.hpp>

#include <algorithm>

namespace tavro::bloc {

using dictation::DictationEngine;
using dictation::DictationException;
using dictation::EngineState;
using platform::toUtf16;
using platform::toUtf8;

namespace dictating {

// Measured against the size of a UTF-8 string, so it counts bytes: text with many accented or
// non-Latin letters reaches it after fewer characters.
constexpr std::size_t kRecentLimit = 4000;
constexpr int kPrecedingLimit = 80;

// Also works on single UTF-16 units, as nameNearCaret uses it: each blank listed fits in one unit,
// and half of a surrogate pair matches none of them.
bool isBlankUnit(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u00a0' || c == U'\u2028' || c == U'\u2029';
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Letters, digits, blanks, "-" and "’" of a name, trimmed.
std::string cleanedName(const std::u16string& raw) {
  std::u16string kept;
  // The step is the decoded length, not one, so a surrogate pair is kept or dropped as a whole.
  for (std::size_t i = 0; i < raw.size();) {
    const text::Decoded decoded = text::decodeUtf16(raw, i);
    const char32_t c = decoded.codePoint;
    if (platform::isWordCharacter(c) || isBlankUnit(c) || c == U'-' || c == U'\u2019') {
      kept.append(raw, i, decoded.length);
    }
    i += decoded.length;
  }
  return trimmed(toUtf8(kept));
}

// The selected text, else the last run of non-blank characters before the caret.
std::u16string nameNearCaret(const editor::FlatView& view) {
  // A selection made backwards has its start after its end, hence the min and max. An empty
  // selection falls through to the word at the caret.
  if (view.selStart && view.selEnd && *view.selStart != *view.selEnd) {
    const int from = std::min(*view.selStart, *view.selEnd);
    const int to = std::max(*view.selStart, *view.selEnd);
    return view.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  // In "met Anna" with the caret at 8, start walks back to 4 and the result is "Anna". With a
  // blank just before the caret the result is empty, which run answers with "Nothing to add".
  int end = std::clamp(view.caretOffset, 0, static_cast<int>(view.text.size()));
  int start = end;
  while (start > 0 && !isBlankUnit(view.text[static_cast<std::size_t>(start - 1)])) --start;
  return view.text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// The text from the caret back to its paragraph's start.
std::u16string lastParagraphBeforeCaret(const editor::EditorOps& ops) {
  const editor::FlatView view = ops.flatten();
  const int caret = std::clamp(view.caretOffset, 0, static_cast<int>(view.text.size()));
  const auto [start, end] = editor::flatParagraphAround(view.text, caret);
  (void)end;
  return view.text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(caret - start));
}

voice::FlatDoc flatDocOf(const editor::FlatView& view) {
  return voice::FlatDoc{view.text, view.caretOffset, view.selStart, view.selEnd};
}

// A blank is needed before text put at the caret when the character before
// it exists and is not a blank.
bool needsBlankBefore(const editor::EditorOps& ops) {
  const std::u16string before = ops.precedingText(1);
  return !before.empty() && !isBlankUnit(before.back());
}

// Ends once the events already queued on the loop (such as the editor's
// undo) have been handled.
platform::Task<void> afterQueuedEvents() {
  platform::Completer<> turn;
  platform::postToLoop([turn]() mutable { turn.complete(); });
  platform::Task<> waiting = turn.task();
  co_await waiting;
}

// Decides which commands run hands to links_.aiCommand. A command type that is neither listed here
// nor handled earlier in run ends up in flatEdit as a text edit.
bool isAiCommand(const voice::Command& command) {
  return std::holds_alternative<voice::Accept>(command) || std::holds_alternative<voice::TryAgain>(command) ||
         std::holds_alternative<voice::Reject>(command) || std::holds_alternative<voice::Send>(command) ||
         std::holds_alternative<voice::Cancel>(command);
}

}  // namespace dictating

// Idle, with the label of the engine a start would use.
DictationState DictationBloc::initialState(const dictation::DictationEngineRegistry& registry) {
  DictationState initial;
  // Relies on choose() returning an engine, as startWith and onEnginesChanged do too.
  initial.engineLabel = registry.choose()->label();
  return initial;
}

// The base class is initialized before the members, so the registry is read while links is still
// whole; the move into links_ comes after.
DictationBloc::DictationBloc(DictationLinks links) : Bloc(initialState(links.registry)), links_(std::move(links)) {
  on<DictationToggled>([this](const DictationToggled&) -> platform::Task<> {
    // Starting counts as active, so a second toggle during a slow start stops it instead of
    // starting again.
    if (active()) {
      platform::Task<> stopping = stopListening();
      co_await stopping;
    } else {
      platform::Task<> starting = startWith(nullptr);
      co_await starting;
    }
  });
  on<DictationStartRequested>([this](const DictationStartRequested&) { return startWith(nullptr); });
  on<DictationStopRequested>([this](const DictationStopRequested&) { return stopListening(); });
  on<DictationModeSet>([this](const DictationModeSet& event) {
    update([&](DictationState& next) { next.voiceMode = event.voiceMode; });
  });
  on<DictationEnginesChanged>([this](const DictationEnginesChanged&) { onEnginesChanged(); });
  on<DictationSegmentArrived>([this](const DictationSegmentArrived& event) { return onSegment(event.segment); });
  on<DictationEngineStateChanged>(
      [this](const DictationEngineStateChanged& event) { return onEngineState(event.state); });
  on<DictationUtteranceInjected>([this](const DictationUtteranceInjected& event) { return onFinal(event.text); });
  on<DictationChipRequested>([this](const DictationChipRequested& event) {
    chip(ChipRequest{.kind = event.kind, .text = event.text, .offerName = event.offerName});
  });
  on<DictationChipUndo>([this](const DictationChipUndo&) {
    links_.target.undo();
    removeChip();
  });
  on<DictationChipTypeIt>([this](const DictationChipTypeIt&) { return onChipTypeIt(); });
  on<DictationChipDoIt>([this](const DictationChipDoIt&) { return onChipDoIt(); });
  on<DictationChipAccept>([this](const DictationChipAccept&) { return onChipAccept(); });
  on<DictationChipDismissed>([this](const DictationChipDismissed& event) {
    // The id is compared because a dismissal can come late: if the timer of chip 3 fires once chip
    // 4 is up, chip 4 stays.
    if (state().chip && state().chip->id == event.id) removeChip();
  });
  on<DictationNotificationAction>([this](const DictationNotificationAction& event) -> platform::Task<> {
    if (event.action == "pause" || event.action == "stop") {
      platform::Task<> stopping = stopListening();
      co_await stopping;
    } else if (event.action == "newParagraph") {
      platform::Task<> running = run(voice::NewParagraph{}, "");
      co_await running;
    }
  });
}

// The selection listener captures this, so it must be gone from the editor before the bloc is.
DictationBloc::~DictationBloc() { unwatchCursor(); }

// The closed flag is set first, so that coroutines resuming during or after the close see it and
// leave. The timer, the cursor listener and both subscriptions go before the wait for the engine,
// so what it reports while stopping is no longer turned into events here.
platform::Task<> DictationBloc::close() {
  *closed_ = true;
  chipTimer_.reset();
  unwatchCursor();
  segments_ = {};
  states_ = {};
  if (engine_) {
    platform::Task<void> stopping = engine_->stop();
    co_await stopping;
  }
  platform::Task<> closing = Bloc::close();
  co_await closing;
}

bool DictationBloc::active() const {
  return state().status == DictationStatus::listening || state().status == DictationStatus::starting;
}

void DictationBloc::attach(std::shared_ptr<DictationEngine> engine) {
  segments_ = {};
  states_ = {};
  engine_ = std::move(engine);
  // Failures while listening also come as state changes, which say what to
  // do about them; the error events themselves carry nothing more.
  segments_ = engine_->segments().listen(
      [this](const dictation::DictationSegment& segment) { add(DictationSegmentArrived(segment)); },
      [](std::exception_ptr) {});
  states_ = engine_->states().listen(
      [this](const EngineState& engineState) { add(DictationEngineStateChanged(engineState)); });
}

// Starts the given engine, or the registry's choice when given is null. If the start fails and a
// fallback exists, it calls itself with that one, so a chain of engines can be tried until one
// listens or none is left.
platform::Task<> DictationBloc::startWith(std::shared_ptr<DictationEngine> given) {
  // A snapshot to notice a stop during the waits below. If stops_ is 2 here and the user stops
  // while the model is prepared, it becomes 3 and the start is given up.
  const int stopsBefore = stops_;
  std::shared_ptr<DictationEngine> engine = given ? std::move(given) : links_.registry.choose();
  // Comparing ids keeps the subscriptions when the engine is already attached, as it is when the
  // fallback path below attaches one and then calls this method again.
  if (!engine_ || engine_->id() != engine->id()) attach(engine);
  update([&](DictationState& next) {
    next.status = DictationStatus::starting;
    next.voiceMode = true;
    next.engineLabel = engine->label();
  });
  const std::shared_ptr<bool> closed = closed_;
  // C++ allows no co_await inside a catch block, so the failure is carried out of it and dealt
  // with below, where the fallback can be awaited.
  std::optional<DictationException> failure;
  try {
    platform::Task<void> preparing = engine->prepare();
    co_await preparing;
    platform::Task<std::vector<std::string>> naming = links_.names();
    std::vector<std::string> words = co_await naming;
    platform::Task<void> vocabulary = engine->setVocabulary(std::move(words));
    co_await vocabulary;
    // A stop during the preparation ends here, before the microphone opens. The status needs no
    // change, since stopListening sets it.
    if (*closed || stops_ != stopsBefore) co_return;
    // Sent before the start, so the engine knows the text before the caret from its first words
    // on.
    syncPreceding();
    platform::Task<void> starting = engine->start();
    co_await starting;
  } catch (const DictationException& error) {
    failure = error;
  }
  if (*closed) co_return;
  // A stop asked for while the engine was starting holds: the microphone
  // it opened is closed again and nothing falls back.
  if (stops_ != stopsBefore) {
    if (!failure) {
      platform::Task<void> stopping = engine->stop();
      co_await stopping;
    }
    co_return;
  }
  if (!failure) {
    watchCursor();
    update([&](DictationState& next) {
      next.status = DictationStatus::listening;
      next.engineLabel = engine->label();
      next.engineOnDevice = engine->capabilities().onDevice;
      // Only the download notice is out of date once an engine listens. The notice about a switch
      // stays, as it tells why the label changed.
      if (next.notice == kDownloadNotice) next.notice.reset();
    });
    co_return;
  }
  // Checked ahead of the fallback lookup, so a refused permission doesn't lead to a try with
  // another engine.
  if (failure->permissionDenied()) {
    update([](DictationState& next) {
      next.status = DictationStatus::permissionDenied;
      next.voiceMode = false;
    });
    co_return;
  }
  std::shared_ptr<DictationEngine> fallback = links_.registry.fallbackFor(*engine);
  // A missing model matters only when no other engine can step in. The status then returns to idle
  // rather than error, and the model screen is opened if there is a link to it.
  if (failure->needsModel() && !fallback) {
    update([](DictationState& next) {
      next.status = DictationStatus::idle;
      next.notice = kDownloadNotice;
    });
    if (links_.openVoiceModels) links_.openVoiceModels();
    co_return;
  }
  if (fallback) {
    attach(fallback);
    update([](DictationState& next) { next.notice = kSwitchedNotice; });
    platform::Task<> again = startWith(fallback);
    co_await again;
    co_return;
  }
  const EngineState engineState = engine->state();
  update([&](DictationState& next) {
    next.status = engineState == EngineState::unavailable ? DictationStatus::unavailable : DictationStatus::error;
  });
}

platform::Task<> DictationBloc::stopListening() {
  // Counted before the first wait, so a startWith that is still suspended sees the stop as soon as
  // it resumes.
  ++stops_;
  unwatchCursor();
  if (engine_) {
    // The local copy keeps this engine alive through the wait even if attach replaces engine_
    // meanwhile.
    std::shared_ptr<DictationEngine> engine = engine_;
    platform::Task<void> stopping = engine->stop();
    co_await stopping;
  }
  clearPartial();
  update([](DictationState& next) {
    next.status = DictationStatus::paused;
    next.partial.clear();
  });
}

platform::Task<> DictationBloc::stopNow() {
  // Without this test a status such as error or permissionDenied would be overwritten with paused.
  if (!active()) co_return;
  platform::Task<> stopping = stopListening();
  co_await stopping;
}

platform::Task<> DictationBloc::onEngineState(EngineState engineState) {
  if (!engine_) co_return;
  // An error counts only while a session is active; one that arrives after a stop must not bring
  // up a fallback engine and start listening again.
  if (engineState == EngineState::error && active()) {
    unwatchCursor();
    std::shared_ptr<DictationEngine> fallback = links_.registry.fallbackFor(*engine_);
    if (!fallback) {
      clearPartial();
      update([](DictationState& next) {
        next.status = DictationStatus::error;
        next.partial.clear();
      });
      co_return;
    }
    attach(fallback);
    update([](DictationState& next) { next.notice = kSwitchedNotice; });
    platform::Task<> again = startWith(fallback);
    co_await again;
  } else if (engineState == EngineState::permissionDenied) {
    clearPartial();
    update([](DictationState& next) {
      next.status = DictationStatus::permissionDenied;
      next.partial.clear();
    });
  } else if (engineState == EngineState::listening && active()) {
    update([&](DictationState& next) {
      next.engineLabel = engine_->label();
      next.engineOnDevice = engine_->capabilities().onDevice;
    });
  }
}

void DictationBloc::onEnginesChanged() {
  // During a session the label belongs to the engine that is running, so a new choice shows only
  // once dictation is inactive.
  if (active()) return;
  std::shared_ptr<DictationEngine> chosen = links_.registry.choose();
  update([&](DictationState& next) {
    next.engineLabel = chosen->label();
    next.engineOnDevice = chosen->capabilities().onDevice;
    if (next.notice == kDownloadNotice) next.notice.reset();
  });
}

platform::Task<> DictationBloc::onSegment(dictation::DictationSegment segment) {
  // While the gate is closed, final segments are dropped as well as partial ones, and a preview
  // already shown is taken away.
  if (links_.gateClosed && links_.gateClosed()) {
    clearPartial();
    if (!state().partial.empty()) update([](DictationState& next) { next.partial.clear(); });
    co_return;
  }
  if (segment.isFinal) {
    platform::Task<> finishing = onFinal(segment.text);
    co_await finishing;
    co_return;
  }
  const std::string text = dictating::trimmed(segment.text);
  syncPreceding();
  const bool aiTakes = links_.aiTakesVoice && links_.aiTakesVoice();
  // The preview is drawn in the editor only if the final text would go there too. For notes, the
  // synopsis or the AI it shows only through the partial field of the state.
  if (state().target == DictationTarget::text && !aiTakes) {
    if (auto ops = links_.target.ops()) {
      if (text.empty()) {
        ops->clearPartial();
      } else {
        // With the caret right after "ran", the partial "home" is shown as " home", so the preview
        // doesn't stick to the word before it.
        ops->setPartial(toUtf16((dictating::needsBlankBefore(*ops) ? " " : "") + text));
      }
    }
  }
  update([&](DictationState& next) { next.partial = text; });
}

platform::Task<> DictationBloc::onFinal(std::string text) {
  // The preview goes first, because the final text replaces it; otherwise the same words could
  // stand in the document twice.
  clearPartial();
  update([](DictationState& next) { next.partial.clear(); });
  if (dictating::trimmed(text).empty()) co_return;
  auto ops = links_.target.ops();
  const voice::TextContext context{ops ? ops->precedingText() : std::u16string()};
  // The grammar state is passed in and stored again below, so something opened in one utterance,
  // such as a quote, can be closed in a later one.
  const voice::GrammarResult result = voice::parseUtterance(toUtf16(text), links_.grammarConfig(), context, grammar_);
  grammar_ = result.state;
  update([&](DictationState& next) { next.quoteOpen = grammar_.quoteOpen; });
  const std::shared_ptr<bool> closed = closed_;
  // Actions are applied one at a time and in order, since a later one may depend on the text or
  // the target an earlier one left. The closed flag is checked after each, before the bloc's
  // members are used again.
  for (const voice::VoiceAction& action : result.actions) {
    platform::Task<> applying = apply(action, text);
    co_await applying;
    if (*closed) co_return;
  }
  // The actions may have changed the text before the caret or the dictation target, so the
  // engine's context is brought up to date.
  syncPreceding();
  platform::Task<> naming = noticeNames(text);
  co_await naming;
}

platform::Task<> DictationBloc::apply(voice::VoiceAction action, std::string utterance) {
  if (const auto* insert = std::get_if<voice::InsertText>(&action)) {
    const std::string text = toUtf8(insert->text);
    // The AI is asked first: when appendToAi returns true it has taken the text, and the document,
    // notes and synopsis get none of it.
    if (links_.appendToAi && links_.appendToAi(text)) co_return;
    if (state().target == DictationTarget::synopsis) {
      platform::Task<void> appending = links_.target.appendToSynopsis(dictating::trimmed(text));
      co_await appending;
    } else if (state().target == DictationTarget::notes) {
      platform::Task<void> appending = links_.target.appendToNotes(dictating::trimmed(text));
      co_await appending;
    } else if (links_.target.ops()) {
      // Reached only with an editor at hand; without one, text meant for the document is dropped.
      // The target hears of the insertion afterwards, so that it can title a new document.
      insertAtCaret(insert->text, insert->replaceCount);
      links_.target.onTextInserted(text);
    }
  } else if (const auto* command = std::get_if<voice::RunCommand>(&action)) {
    platform::Task<> running = run(command->command, utterance);
    co_await running;
  } else if (const auto* unmatched = std::get_if<voice::UnmatchedEdit>(&action)) {
    const bool aiOn = links_.aiEnabled && links_.aiEnabled();
    const ai::FallthroughOutcome outcome = links_.fallthrough.handle(toUtf8(unmatched->text), aiOn);
    // The words were not carried out, so the chip keeps the utterance and offers to type it as
    // plain text.
    chip(ChipRequest{.kind = ChipKind::notCommand,
                     .text = outcome.message,
                     .utterance = utterance,
                     .offerTypeIt = true,
                     .offerCommands = outcome.offerCommands});
  } else if (const auto* nearMiss = std::get_if<voice::NearMiss>(&action)) {
    if (!links_.target.ops()) co_return;
    // The words go in as ordinary text and the suggested command is only offered. If the user
    // takes the offer, onChipDoIt undoes this insertion before it runs the command.
    insertAtCaret(nearMiss->text, 0);
    chip(ChipRequest{.kind = ChipKind::nearMiss,
                     .text = "Did you mean \"" + toUtf8(nearMiss->suggestion) + "\"?",
                     .utterance = utterance,
                     .suggestion = nearMiss->command});
  }
}

// Replaces the last replaceCount units before the caret with the text. For "Hello world " with the
// caret at 12, a count of 1 and ".", from is 11, the result is "Hello world." and the caret ends
// at 12.
void DictationBloc::insertAtCaret(const std::u16string& text, int replaceCount) {
  auto ops = links_.target.ops();
  if (!ops) return;
  const editor::FlatView view = ops->flatten();
  const int caret = std::clamp(view.caretOffset, 0, static_cast<int>(view.text.size()));
  // A negative count is taken as 0, and a count larger than the caret offset stops at the start of
  // the text.
  const int from = std::max(0, caret - std::max(0, replaceCount));
  std::u16string next = view.text.substr(0, static_cast<std::size_t>(from));
  next += text;
  next += view.text.substr(static_cast<std::size_t>(caret));
  ops->applyFlat(view, next, from + static_cast<int>(text.size()));
  // Kept for flatEdit, which passes it to the grammar as the text last dictated.
  lastInserted_ = text;
}

platform::Task<> DictationBloc::run(voice::Command command, std::string utterance) {
  using voice::commandLabel;
  DictationVoiceTarget& target = links_.target;
  // Chips of carried-out commands keep the utterance, so "type it" can put the spoken words in
  // instead. The info chips below have none, since they have no words to restore.
  auto executed = [&](std::string text) {
    chip(ChipRequest{.kind = ChipKind::executed, .text = std::move(text), .utterance = utterance});
  };
  auto info = [&](std::string text) { chip(ChipRequest{.kind = ChipKind::info, .text = std::move(text)}); };
  if (std::holds_alternative<voice::WhatCanISay>(command)) {
    target.openCheatSheet();
  } else if (std::holds_alternative<voice::Pause>(command)) {
    add(DictationStopRequested());
    executed("\u2713 paused \u00b7 tap the mic to resume");
  } else if (std::holds_alternative<voice::AddThatToNames>(command)) {
    auto ops = target.ops();
    const std::string name = ops ? dictating::cleanedName(dictating::nameNearCaret(ops->flatten())) : "";
    if (name.empty()) {
      info("Nothing to add");
    } else {
      platform::Task<void> adding = target.addToNames(name);
      co_await adding;
      executed("\u2713 added '" + name + "' to names");
    }
  } else if (const auto* addTo = std::get_if<voice::AddToNames>(&command)) {
    platform::Task<void> adding = target.addToNames(toUtf8(addTo->word));
    co_await adding;
    executed(toUtf8(commandLabel(command)));
  } else if (std::holds_alternative<voice::ReadThatBack>(command)) {
    auto ops = target.ops();
    platform::Task<void> speaking = target.speak(ops ? toUtf8(dictating::lastParagraphBeforeCaret(*ops)) : "");
    // Shown before the wait, because co_await returns only when the speech task ends, which can
    // take as long as the paragraph.
    executed("\u2713 read that back");
    co_await speaking;
  } else if (const auto* title = std::get_if<voice::SetTitle>(&command)) {
    platform::Task<void> renaming = target.setTitle(toUtf8(title->title));
    co_await renaming;
    executed("Title: " + toUtf8(title->title));
  } else if (std::holds_alternative<voice::GoBack>(command)) {
    update([](DictationState& next) { next.target = DictationTarget::text; });
    executed("\u2713 back to the text");
  } else if (std::holds_alternative<voice::GoToNotes>(command)) {
    // The target is kept in the state, so all later dictated text goes to the notes until another
    // command changes it.
    update([](DictationState& next) { next.target = DictationTarget::notes; });
    info("Dictating into the notes \u00b7 say \"edit go back\"");
  } else if (std::holds_alternative<voice::GoToSynopsis>(command)) {
    update([](DictationState& next) { next.target = DictationTarget::synopsis; });
    info("Dictating into the synopsis \u00b7 say \"edit go back\"");
  } else if (std::holds_alternative<voice::Undo>(command)) {
    target.undo();
    executed("\u2713 undo");
  } else if (std::holds_alternative<voice::Redo>(command)) {
    target.redo();
    executed("\u2713 redo");
  } else if (std::holds_alternative<voice::NewScene>(command)) {
    platform::Task<void> making = target.newScene();
    co_await making;
    executed("\u2713 new scene");
  } else if (const auto* speaker = std::get_if<voice::SpeakerTag>(&command)) {
    // Detached, so looking up the name doesn't hold back the remaining actions of the utterance.
    platform::detach(speakerTag(toUtf8(speaker->name)));
  } else if (std::holds_alternative<voice::Transition>(command)) {
    element("transition", u"", command);
  } else if (std::holds_alternative<voice::Parenthetical>(command)) {
    element("parenthetical", u"", command);
  } else if (std::holds_alternative<voice::Dialogue>(command)) {
    element("dialogue", u"", command);
  } else if (std::holds_alternative<voice::ActionElement>(command)) {
    element("action", u"", command);
  } else if (const auto* character = std::get_if<voice::Character>(&command)) {
    element("character", character->name, command);
  } else if (const auto* heading = std::get_if<voice::SceneHeading>(&command)) {
    element("sceneHeading", heading->text, command);
  } else if (dictating::isAiCommand(command)) {
    // An empty answer, or no link at all, means that no suggestion was there to act on; the user
    // is told so instead of seeing a confirmation.
    const std::optional<std::string> confirmation = links_.aiCommand ? links_.aiCommand(command) : std::nullopt;
    if (confirmation) {
      executed(*confirmation);
    } else {
      info("No AI suggestion is open");
    }
  } else {
    // Whatever no branch above has taken is treated as an edit of the flat text.
    flatEdit(command, utterance);
  }
}

// The tag's answer comes back as an event, so the chip is shown by a handler.
platform::Task<> DictationBloc::speakerTag(std::string name) {
  // The local copy keeps the flag readable even if the bloc is gone when the lookup ends, so it
  // has to be checked before any member is touched.
  const std::shared_ptr<bool> closed = closed_;
  platform::Task<std::optional<std::string>> tagging = links_.target.tagSpeaker(name);
  const std::optional<std::string> id = co_await tagging;
  if (*closed) co_return;
  if (id) {
    add(DictationChipRequested(ChipKind::executed, "\u2713 speaker " + name));
  } else {
    add(DictationChipRequested(ChipKind::info, "No character called '" + name + "'"));
  }
}

void DictationBloc::flatEdit(const voice::Command& command, const std::string& utterance) {
  auto ops = links_.target.ops();
  if (!ops) return;
  const editor::FlatView view = ops->flatten();
  // The command is worked out on a flat copy of the text. The editor changes only in applyFlat
  // below, which is given the same view the result was computed from.
  const voice::EditResult result =
      voice::applyCommand(dictating::flatDocOf(view), command, lastInserted_, ops->sceneSeparator());
  const std::string message = toUtf8(result.message);
  switch (result.status) {
    case voice::EditStatus::notTextLocal: chip(ChipRequest{.kind = ChipKind::info, .text = message}); return;
    case voice::EditStatus::notFound:
      // The words may have been meant as text that merely sounded like a command, so typing them
      // is offered.
      chip(ChipRequest{.kind = ChipKind::info, .text = message, .utterance = utterance, .offerTypeIt = true});
      return;
    case voice::EditStatus::applied: break;
  }
  ops->applyFlat(view, result.doc.text, result.doc.caret, result.doc.selStart, result.doc.selEnd);
  if (std::holds_alternative<voice::ScratchThat>(command) || std::holds_alternative<voice::DeleteThat>(command)) {
    // The dictated text has just been removed, so a second "scratch that" must not look for it
    // again.
    lastInserted_.reset();
  }
  chip(ChipRequest{.kind = result.destructive ? ChipKind::destructive : ChipKind::executed,
                   .text = message,
                   .utterance = utterance});
}

void DictationBloc::element(const std::string& kind, const std::u16string& text, const voice::Command& command) {
  // Checked before the editor, so a project of another type gets an explanation rather than
  // silence.
  if (!links_.target.isScript()) {
    chip(ChipRequest{.kind = ChipKind::info, .text = "Script elements work in screenplays and stage plays"});
    return;
  }
  auto ops = links_.target.ops();
  if (!ops) return;
  ops->insertElement(kind, text);
  chip(ChipRequest{.kind = ChipKind::executed, .text = toUtf8(voice::commandLabel(command))});
}

void DictationBloc::chip(ChipRequest request) {
  // Every chip gets a new number, which ties its timer to it and not to a later chip.
  const int id = ++chipCounter_;
  CommandChip shown{
      request.kind,
      std::move(request.text),
      request.utterance.value_or(""),
      request.suggestion ? std::optional<std::string>(voice::describe(*request.suggestion)) : std::nullopt,
      std::move(request.offerName),
      request.offerTypeIt || request.kind == ChipKind::destructive,
      request.offerCommands,
      id};
  // Moved only after its description was read for the label above. Each chip overwrites the stored
  // command, even with none, so "do it" can't run one left from an earlier chip.
  suggestion_ = std::move(request.suggestion);
  update([&](DictationState& next) { next.chip = shown; });
  if (links_.feedback) links_.feedback(shown);
  const bool brief = request.kind == ChipKind::executed || request.kind == ChipKind::info;
  // Executed and info chips only report, so they get kShortChip; those that ask for a decision or
  // follow a destructive edit get kLongChip. The callback tests the flag before it uses this, as
  // the timer may fire after the close.
  chipTimer_ = links_.clock.startTimer(brief ? kShortChip : kLongChip, [this, id, closed = closed_] {
    if (!*closed) add(DictationChipDismissed(id));
  });
}

void DictationBloc::removeChip() {
  // The stored command goes together with its chip. The timer may run on: its dismissal then finds
  // no chip or one with another id, and does nothing.
  suggestion_.reset();
  update([](DictationState& next) { next.chip.reset(); });
}

platform::Task<> DictationBloc::onChipTypeIt() {
  // Copied, because removeChip clears the chip whose kind and utterance are needed below.
  const std::optional<CommandChip> shown = state().chip;
  if (!shown || !links_.target.ops()) co_return;
  removeChip();
  // These two kinds stand for a command that was carried out, so its effect is undone before the
  // words are typed. The other kinds skip the undo, which would take back an unrelated edit.
  if (shown->kind == ChipKind::destructive || shown->kind == ChipKind::executed) {
    links_.target.undo();
    // The undo is the editor's own event: the text goes in once it ran.
    platform::Task<void> settled = dictating::afterQueuedEvents();
    co_await settled;
  }
  const std::string utterance = dictating::trimmed(shown->utterance);
  // Fetched again, since the editor may have closed or changed during the wait.
  auto ops = links_.target.ops();
  if (*closed_ || !ops || utterance.empty()) co_return;
  const std::u16string text = toUtf16((dictating::needsBlankBefore(*ops) ? " " : "") + utterance);
  const editor::FlatView view = ops->flatten();
  int from = std::clamp(view.caretOffset, 0, static_cast<int>(view.text.size()));
  int to = from;
  // A selection is replaced by the typed words. Without one, "He ran" with the caret at 6 and the
  // utterance "delete that" becomes "He ran delete that", with the caret at 6 + 12 = 18.
  if (view.selStart && view.selEnd && *view.selStart != *view.selEnd) {
    from = std::min(*view.selStart, *view.selEnd);
    to = std::max(*view.selStart, *view.selEnd);
  }
  const std::u16string next =
      view.text.substr(0, static_cast<std::size_t>(from)) + text + view.text.substr(static_cast<std::size_t>(to));
  ops->applyFlat(view, next, from + static_cast<int>(text.size()));
  lastInserted_ = text;
}

platform::Task<> DictationBloc::onChipDoIt() {
  if (!state().chip || !suggestion_) co_return;
  // Copied before removeChip resets it. The undo takes out the text the near miss inserted, and
  // the command waits until that has been handled, so it doesn't work on the old text.
  const voice::Command command = *suggestion_;
  links_.target.undo();
  removeChip();
  platform::Task<void> settled = dictating::afterQueuedEvents();
  co_await settled;
  if (*closed_) co_return;
  // The empty utterance leaves the resulting chip without words to type back.
  platform::Task<> running = run(command, "");
  co_await running;
}

platform::Task<> DictationBloc::onChipAccept() {
  if (!state().chip || !state().chip->offeredName) co_return;
  // The name is copied because it lives in the chip that the next line removes.
  const std::string name = *state().chip->offeredName;
  removeChip();
  platform::Task<void> adding = links_.target.addCharacter(name);
  co_await adding;
}

platform::Task<> DictationBloc::noticeNames(std::string utterance) {
  recent_ += " " + utterance;
  if (recent_.size() > dictating::kRecentLimit) {
    // Never in the middle of a character: one the cut falls inside stays whole.
    recent_.erase(0, text::utf8CharacterStart(recent_, recent_.size() - dictating::kRecentLimit));
  }
  // A copy, since another utterance may add to recent_ while the names are being fetched.
  const std::string recent = recent_;
  const std::shared_ptr<bool> closed = closed_;
  platform::Task<std::vector<std::string>> naming = links_.names();
  const std::vector<std::string> names = co_await naming;
  if (*closed) co_return;
  std::vector<std::u16string> known;
  known.reserve(names.size());
  for (const auto& name : names) known.push_back(toUtf16(name));
  for (const std::u16string& candidate : ai::unknownNameCandidates(toUtf16(recent), known)) {
    const std::string name = toUtf8(candidate);
    // The insert fails for a name offered before, so a name the user ignored or declined isn't
    // offered again during the life of this bloc; the search goes on with the next candidate.
    if (!offered_.insert(name).second) continue;
    add(DictationChipRequested(ChipKind::offer, "Add " + name + " to Characters?", name));
    // At most one offer per utterance, as a second chip would replace the first at once.
    break;
  }
}

void DictationBloc::clearPartial() {
  if (auto ops = links_.target.ops()) ops->clearPartial();
}

void DictationBloc::syncPreceding() {
  // The cast gives null for an engine that can't use the text, and also when no engine is attached
  // yet.
  auto* aware = dynamic_cast<dictation::PrecedingTextAware*>(engine_.get());
  if (!aware || state().target != DictationTarget::text) return;
  auto ops = links_.target.ops();
  // Without an editor an empty string is sent, so the engine doesn't go on with text from a
  // document that is no longer there.
  aware->setPrecedingText(ops ? toUtf8(ops->precedingText(dictating::kPrecedingLimit)) : "");
}

void DictationBloc::watchCursor() {
  // Removing the old listener first means that a repeated start never leaves two registered.
  unwatchCursor();
  if (!dynamic_cast<dictation::PrecedingTextAware*>(engine_.get())) return;
  auto ops = links_.target.ops();
  if (!ops) return;
  // Holding on to these ops lets unwatchCursor remove the listener from the editor it was added
  // to, even if the target has moved on to another one.
  watched_ = ops;
  caretListener_ = ops->editor().addSelectionListener([this](const editor::kit::SelectionNotice&) { syncPreceding(); });
}

// Can be called repeatedly: once watched_ is empty there is no listener to remove.
void DictationBloc::unwatchCursor() {
  if (watched_) watched_->editor().removeSelectionListener(caretListener_);
  watched_.reset();
  caretListener_ = 0;
}

}  // namespace tavro::bloc
