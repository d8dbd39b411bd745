/*
 * Finds what the two workflows still have to do, carries out one item per call, and reports a
 * failed item by throwing. For scenes, unwrittenScenes sifts the binder through whereText, and
 * writeScene passes the model's outcome to acceptOutcome, which applies it as a review with
 * everything accepted. For characters, charactersWithoutVoices finds the items, makeVoice
 * describes, designs and saves one voice, and voicesDone releases the designer afterwards. Both
 * item methods check the credits before calling the model, and look at the cancel token between
 * steps so that a stop applies nothing further.
 */
#include "tavro/ai/app_workflow_tasks.hpp"

#include "ai_text.hpp"

#include <tavro/bloc/changeset_review/changeset_review_cubit.hpp>
#include <tavro/editor/changeset_applier.hpp>
#include <tavro/editor/changeset_session_port.hpp>
#include <tavro/editor/session_access.hpp>
#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <set>

namespace tavro::ai {

using detail::isBlank;
using detail::trimmed;
using platform::Task;

namespace {

constexpr const char* kOutOfCredits =
    "Out of credits. Add your own key in Settings \u25b8 AI \u25b8 Your own API keys, then run it again: it carries on "
    "where it stopped.";

// A tool call's input as a map: {key: value, ...}, texts bare.
std::string callInput(const ToolCall& call) {
  if (call.error) return "UNREADABLE: " + *call.error;
  std::string text = "{";
  bool first = true;
  // Input of any other JSON type comes out as "{}". An object such as {"id": 7, "text": "Hello"}
  // becomes "{id: 7, text: Hello}".
  if (call.input.is_object()) {
    for (const auto& [key, value] : call.input.items()) {
      text += (first ? "" : ", ") + key + ": " + (value.is_string() ? value.get<std::string>() : value.dump());
      first = false;
    }
  }
  return text + "}";
}

// Works on UTF-16 because a first letter such as "é" takes two bytes in UTF-8, and changing the
// case of one byte would break it.
std::string firstUpper(const std::string& text) {
  if (text.empty()) return text;
  const std::u16string wide = platform::toUtf16(text);
  return platform::toUtf8(platform::toUpperCase(wide.substr(0, 1)) + wide.substr(1));
}

}  // namespace

AppWorkflowTasks::AppWorkflowTasks(Links links) : links_(std::move(links)), random_(std::random_device{}()) {}

// Returns the reason the workflow can't run, or nullopt when it can. The checks go from general to
// specific, so without a project the author is told about that first, whatever the AI settings
// are. Voices run in any mode but off, provided the design pack is there; scene writing needs full
// mode.
std::optional<std::string> AppWorkflowTasks::unavailable(AiWorkflow workflow) const {
  if (!links_.session.current()) return "Open a project first.";
  const services::AiMode mode = links_.settings().aiMode;
  if (mode == services::AiMode::off) return "Turn AI on in Settings \u25b8 AI.";
  if (workflow == AiWorkflow::voices) {
    if (!links_.studio.hasDesignPack()) {
      return "Needs the voice designer: download it in Settings \u25b8 Speech \u25b8 Voice engines.";
    }
    return std::nullopt;
  }
  // Scene writing is one call without tools: it runs with every model.
  if (mode != services::AiMode::full) return "Needs Full AI (Settings \u25b8 AI).";
  return std::nullopt;
}

// The pointers lead into the open project's structure, so they must be used before anything can
// change or close it. unwrittenScenes copies the ids and titles out before it first suspends.
std::vector<const format::BinderNode*> AppWorkflowTasks::sceneCandidates() const {
  std::vector<const format::BinderNode*> scenes;
  const auto& open = links_.session.current();
  if (!open) return scenes;
  // One walk of the draft in reading order; a node kept out of the AI keeps
  // everything under it out too. The trash is a root of its own.
  const auto walk = [&](const auto& self, const format::BinderNode& node) -> void {
    if (node.keepOutOfAi) return;
    // A node is added before its children, which gives reading order, and the children are visited
    // whatever the node's kind, so scenes nested under a scene are found too.
    if (node.kind == format::NodeKind::text && node.file) scenes.push_back(&node);
    for (const format::BinderNode& child : node.children) self(self, child);
  };
  try {
    for (const format::BinderNode& child : open->structure.draft().children) walk(walk, child);
  } catch (const std::out_of_range&) {
    // A structure without a draft has no scenes to offer.
  }
  return scenes;
}

// Returns the scenes with a synopsis and blank text. The caller may pass the ids already found to
// have text, which saves reading those files again; newly found ones are added to the set. With
// null, each candidate with a synopsis is read.
Task<std::vector<NamedItem>> AppWorkflowTasks::unwrittenScenes(ScenesWithText* known) {
  const std::optional<std::string> open = links_.editor.openDocId();
  std::vector<NamedItem> unknown;
  for (const format::BinderNode* node : sceneCandidates()) {
    if (isBlank(node->synopsis)) continue;
    // The document open in the editor is read again even when it is known to have text, since the
    // author may have emptied it since.
    if (known && node->id != open && known->count(node->id)) continue;
    unknown.emplace_back(node->id, node->title);
  }
  Task<std::vector<NamedItem>> sifting = whereText(unknown, [](const std::string& text) { return isBlank(text); });
  std::vector<NamedItem> waiting = co_await sifting;
  if (known) {
    // What was read and didn't come back as blank has text. If a reading failed, whereText has
    // thrown before this point, and the set is left as it was.
    const std::set<NamedItem> blank(waiting.begin(), waiting.end());
    for (const NamedItem& scene : unknown) {
      if (!blank.count(scene)) known->insert(scene.first);
    }
  }
  co_return waiting;
}

// Keeps the scenes whose plain text passes the test, in their given order. The first failure is
// rethrown only after the whole list has been awaited, so a failure yields no partial result.
Task<std::vector<NamedItem>> AppWorkflowTasks::whereText(std::vector<NamedItem> scenes,
                                                         std::function<bool(const std::string&)> test) {
  // Readings run ahead of the one awaited, so the files are read back to
  // back rather than one main-loop turn after another, and only a few
  // documents are held at a time.
  constexpr std::size_t kReadsAhead = 32;
  std::vector<Task<format::DocumentText>> readings;
  readings.reserve(scenes.size());
  const auto readUpTo = [&](std::size_t end) {
    while (readings.size() < std::min(end, scenes.size())) {
      readings.push_back(links_.ai.textOf(scenes[readings.size()].first));
    }
  };
  std::vector<NamedItem> kept;
  std::exception_ptr failure;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    // Tops up the readings to 32 from the current one on. With 40 scenes the first turn starts
    // numbers 0 to 31, each later turn starts one more, and from the ninth turn on none are left
    // to start.
    readUpTo(i + kReadsAhead);
    try {
      const format::DocumentText text = co_await readings[i];
      // Moving the scene out is harmless to readUpTo, which only looks at scenes whose reading
      // hasn't started, and those come after this one.
      if (!failure && test(detail::plainText(text))) kept.push_back(std::move(scenes[i]));
    } catch (...) {
      // The rest are still awaited, so no reading is left without a reader.
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  co_return kept;
}

// A character counts as voiceless when the voice in their entry can't be found, not only when none
// is set. This is why makeVoice may meet an entry that already names a voice.
Task<std::vector<NamedItem>> AppWorkflowTasks::charactersWithoutVoices() {
  Task<std::vector<format::CodexEntry>> reading = links_.plan.codex();
  const std::vector<format::CodexEntry> codex = co_await reading;
  std::vector<NamedItem> voiceless;
  for (const format::CodexEntry& entry : codex) {
    if (entry.kind != "character") continue;
    Task<bool> looking = links_.voiceLibraries.exists(entry.voice);
    if (!co_await looking) voiceless.emplace_back(entry.id, entry.name);
  }
  co_return voiceless;
}

void AppWorkflowTasks::ensureAffordable() const {
  if (links_.ai.model().provider) return;  // paid with the author's own key
  // An unknown balance lets the work go ahead; only a known balance below 1 stops it.
  const std::optional<long long> balance = links_.credits.state().balance;
  if (balance && *balance < 1) throw WorkflowFailure(kOutOfCredits);
}

Task<void> AppWorkflowTasks::writeScene(std::string id, CancelToken cancel) {
  Task<std::string> asking = links_.steps.sceneRequest();
  const std::string request = co_await asking;
  // Saves pending edits before the run, so that what it reads from the project isn't behind the
  // editor.
  Task<void> saving = links_.editor.flush();
  co_await saving;
  ensureAffordable();
  Task<ProjectOutcome> running = links_.ai.runSceneWrite(request, id, cancel);
  ProjectOutcome outcome = co_await running;
  if (cancel.isCancelled()) co_return;
  Task<void> accepting = acceptOutcome(
      std::move(outcome), cancel, "the scene \u201c" + platform::shownInSentence(links_.ai.titleOf(id)) + "\u201d");
  co_await accepting;
}

// Makes and saves a voice for one character and returns its description. A stop after the
// description is ready returns that description without saving anything. The new voice is saved
// first, then the entry is pointed at it, and only then is the old one removed; in another order a
// failure could leave the entry naming a voice that is gone.
Task<std::string> AppWorkflowTasks::makeVoice(std::string id, CancelToken cancel) {
  Task<std::vector<format::CodexEntry>> reading = links_.plan.codex();
  const std::vector<format::CodexEntry> codex = co_await reading;
  // Points into the local codex list, which lives as long as this coroutine, so it stays valid
  // across the awaits below.
  const auto entry = std::find_if(codex.begin(), codex.end(), [&](const format::CodexEntry& e) { return e.id == id; });
  std::shared_ptr<voices::VoiceEngine> engine = links_.studio.designEngine();
  bloc::ProjectVoiceLibrary* library = links_.voiceLibraries.projectLibrary();
  if (entry == codex.end()) throw WorkflowFailure("A character went missing while their voice was being made.");
  if (!engine || !library) throw WorkflowFailure("The voice designer isn\u2019t available.");
  ensureAffordable();

  std::vector<std::string> lines;
  if (!entry->aliases.empty()) lines.push_back("Also called: " + detail::joined(entry->aliases, ", "));
  lines.push_back(detail::plainText(entry->body));
  VoiceDescription voice;
  try {
    // Stop cuts the description short too.
    Task<VoiceDescription> describing = links_.ai.voiceForCharacter(entry->name, detail::joined(lines, "\n"), cancel);
    // A stop is passed on as it is, while other model errors become a WorkflowFailure with their
    // message. The handler for the stop has to come first, or the general one could take it.
    voice = co_await describing;
  } catch (const LlmCancelledException&) {
    throw;
  } catch (const LlmException& error) {
    throw WorkflowFailure(error.message());
  }
  if (voice.credits > 0) {
    Task<void> spending = links_.credits.spent();
    co_await spending;
  }
  if (cancel.isCancelled()) co_return voice.description;
  // Drawn from 0 to 1073741823. The seed is saved along with the description and the spoken line,
  // so the record holds what the voice was designed from.
  const int seed = std::uniform_int_distribution<int>(0, (1 << 30) - 1)(random_);
  Task<voices::VoiceAudio> designing = engine->design(voice.description, seed, voice.line, "en");
  voices::VoiceAudio audio = co_await designing;
  if (cancel.isCancelled()) co_return voice.description;
  Task<std::string> keeping =
      library->save(bloc::NewVoice{voice.description, entry->name, std::move(audio), seed, voice.line});
  const std::string saved = co_await keeping;
  // Only the voice is changed, on the entry handed to the callback rather than on the copy read at
  // the start, so edits made to the entry while the voice was being designed aren't overwritten.
  Task<void> setting = links_.plan.updateCodexEntry(id, [saved](const format::CodexEntry& old) {
    format::CodexEntry changed = old;
    changed.voice = saved;
    return changed;
  });
  co_await setting;
  // Built-in voices don't belong to the project, so only a voice outside that set is removed.
  if (entry->voice && !links_.voiceLibraries.isBuiltIn(*entry->voice)) {
    Task<void> removing = library->remove(*entry->voice);
    co_await removing;
  }
  co_return voice.description;
}

Task<void> AppWorkflowTasks::voicesDone() {
  if (std::shared_ptr<voices::VoiceEngine> engine = links_.studio.designEngine()) {
    Task<void> releasing = engine->releaseDesign();
    co_await releasing;
  }
  if (links_.onVoicesChanged) links_.onVoicesChanged();
}

// Ends in one of three ways: the changes are applied, the token was cancelled and nothing is
// applied, or a failure is thrown. An outcome that carries an error is never applied, even if it
// has items. Credits are reported before the cancel check, because a stopped run has still cost
// something.
Task<void> AppWorkflowTasks::acceptOutcome(ProjectOutcome outcome, CancelToken cancel, std::string what) {
  if (outcome.credits > 0) {
    Task<void> spending = links_.credits.spent();
    co_await spending;
  }
  if (cancel.isCancelled()) co_return;
  const LoopResult& result = outcome.result;
  const std::size_t items = outcome.changeset ? outcome.changeset->items.size() : 0;
  if (result.error || items == 0) {
    links_.log.add(
        "workflow failed",
        {{"what", what},
         {"error", result.error ? nlohmann::ordered_json(result.error->message()) : nlohmann::ordered_json()},
         {"summary", result.summary ? nlohmann::ordered_json(*result.summary) : nlohmann::ordered_json()},
         {"answer", nullptr},
         {"items", items},
         {"proposals", result.proposals.size()},
         {"skipped", outcome.skipped},
         {"stop", loopStopName(result.stop)},
         {"calls", trace(outcome)}});
  }
  if (!result.error && items > 0) {
    // The review works through the applier, and the applier through the project, so all three stay
    // in this block until the review has been closed.
    editor::SessionChangesetProject project(links_.session);
    editor::ChangesetApplier applier(links_.db, project);
    editor::AiMarksRepository& marks = links_.aiMarks;
    bloc::ChangesetReviewCubit review(
        applier, *outcome.changeset, links_.onProjectChanged ? links_.onProjectChanged : [] {}, links_.editor,
        [&marks](editor::AppliedChangeset applied) -> Task<void> {
          Task<void> adding = marks.add(applied.aiMarks);
          co_await adding;
        });
    review.acceptAll();
    std::exception_ptr failure;
    try {
      Task<void> applying = review.apply();
      co_await applying;
    } catch (...) {
      // Stored rather than handled here, because co_await isn't allowed inside a catch block and
      // the review must be closed on failure too.
      failure = std::current_exception();
    }
    // Status and error are copied out before closing, so the checks below don't depend on the
    // state of a closed review.
    const bloc::ReviewStatus status = review.state().status;
    const std::string error = review.state().error.value_or("");
    Task<> closing = review.close();
    co_await closing;
    if (failure) std::rethrow_exception(failure);
    if (status != bloc::ReviewStatus::applied)
      throw WorkflowFailure(trimmed("Couldn\u2019t apply " + what + ". " + error));
    co_return;
  }
  if (!result.error) {
    const std::string summary = trimmed(result.summary.value_or(""));
    throw WorkflowFailure("The AI proposed nothing for " + what + (summary.empty() ? "." : ": " + summary));
  }
  // The text passed as what starts in lower case to fit mid-sentence; here it opens the message,
  // so "the scene…" becomes "The scene…".
  throw WorkflowFailure(firstUpper(what) + ": " + result.error->message());
}

std::vector<std::string> AppWorkflowTasks::trace(const ProjectOutcome& outcome) {
  std::vector<std::string> lines;
  for (const ChatMessage& message : outcome.result.trace) {
    for (const ToolCall& call : message.toolCalls) {
      std::u16string input = platform::toUtf16(callInput(call));
      // Keeps log lines short. The length is counted in UTF-16 units: an input of 240 stays whole,
      // while one of 300 is cut at the offset clampOffset gives for 240 and gets an ellipsis.
      if (input.size() > 240) input = input.substr(0, platform::clampOffset(input, 240)) + u"\u2026";
      lines.push_back(call.name + "(" + platform::toUtf8(input) + ") \u2192 (no result)");
    }
  }
  return lines;
}

}  // namespace tavro::ai
