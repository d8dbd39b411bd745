/*
 * Works out how far a project has come through its story steps and publishes the result as one
 * StepsState. Events from the session lead to load(), which has compute() read the notes, the
 * codex and the draft scenes afresh and derive a status for each step; the getters on the state
 * then answer from that snapshot. A step is out of date when the fingerprint of its present input
 * differs from the one stored with its last run. Loads may overlap, so each takes a number from
 * loads_ and only the latest may emit its result.
 */
#include "tavro/bloc/plan/steps_cubit.hpp"

#include "../shared/trimmed_text.hpp"

#include <tavro/ai/ai_command.hpp>
#include <tavro/data/type_profile.hpp>
#include <tavro_ai/para_id.hpp>
#include <tavro_format/errors.hpp>

#include <nlohmann/json.hpp>

#include <filesystem>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::bloc {

using data::StepProgress;
using data::StoryStep;

StepStatus StepsState::statusOf(StoryStep step) const {
  for (const StepStatus& status : statuses) {
    if (status.step == step) return status;
  }
  return StepStatus{step, StepProgress::todo, std::nullopt, std::nullopt};
}

namespace {

// Out-of-date work still exists, so it counts as done here: doneCount() keeps it and nextStep()
// does not lead back to it. A partial step does not count.
bool countsAsDone(StepProgress progress) {
  return progress == StepProgress::done || progress == StepProgress::outOfDate;
}

// The label a step's out-of-date detail names; none for steps without the test.
std::optional<std::string> outOfDateLabel(StoryStep step) {
  switch (step) {
    case StoryStep::outline: return "The Synopsis or Style";
    case StoryStep::cast:
    case StoryStep::chapters: return "The Plot outline";
    // Without a label compute() never calls the step out of date, even where runInput() has a text
    // for it, as for the synopsis.
    default: return std::nullopt;
  }
}

}  // namespace

int StepsState::doneCount() const {
  return static_cast<int>(
      std::count_if(statuses.begin(), statuses.end(), [](const StepStatus& s) { return countsAsDone(s.progress); }));
}

std::optional<StoryStep> StepsState::nextStep() const {
  for (const StepStatus& status : statuses) {
    if (status.step != StoryStep::checks && !countsAsDone(status.progress)) return status.step;
  }
  return std::nullopt;
}

StepsCubit::StepsCubit(data::StepsRepository& steps, data::PlanRepository& plan, data::ProjectSession& session)
    : Cubit(StepsState{}), steps_(steps), plan_(plan), session_(session) {
  // Events that come before the first load are ignored, so somebody has to call load() once before
  // the state follows the session. The reload is detached, as a listener cannot wait for it.
  const auto reloadWhenLoaded = [this] {
    if (state().loaded) platform::detach(load());
  };
  projects_ = session_.changes().listen([reloadWhenLoaded](const auto&) { reloadWhenLoaded(); });
  planChanges_ = session_.planChanges().listen([reloadWhenLoaded](const auto&) { reloadWhenLoaded(); });
  changesets_ = session_.appliedChangesets().listen([this](const std::string&) { platform::detach(landed()); });
}

platform::Task<> StepsCubit::close() {
  // The subscriptions go first, so that no event can start another load while the cubit closes.
  projects_.cancel();
  planChanges_.cancel();
  changesets_.cancel();
  platform::Task<> closing = Cubit::close();
  co_await closing;
}

std::string StepsCubit::fingerprint(const std::vector<std::string>& texts) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The separator keeps the borders between texts in the hash: without it {"ab", "c"} and {"a",
    // "bc"} would give the same fingerprint.
    if (i > 0) joined.push_back('\0');
    joined += texts[i];
  }
  return ai::fnv1a32Hex(joined);
}

// The texts a step is built from. Their order is part of the fingerprint: if synopsis and style
// changed places, a fingerprint stored under the old order would no longer match and the outline
// would show as out of date.
std::vector<std::string> StepsCubit::runInput(StoryStep step, const NoteTexts& notes) {
  switch (step) {
    case StoryStep::synopsis: return {notes.synopsis};
    case StoryStep::outline: return {notes.synopsis, notes.style};
    case StoryStep::cast:
    case StoryStep::chapters: return {notes.outline};
    default: return {};
  }
}

platform::Task<StepsCubit::NoteTexts> StepsCubit::noteTexts() {
  NoteTexts texts;
  platform::Task<std::string> reading = steps_.noteText(data::StepNote::style);
  texts.style = co_await reading;
  reading = steps_.noteText(data::StepNote::synopsis);
  texts.synopsis = co_await reading;
  reading = steps_.noteText(data::StepNote::outline);
  texts.outline = co_await reading;
  co_return texts;
}

platform::Task<void> StepsCubit::load() {
  if (isClosed()) co_return;
  // The number is taken before the first co_await, so a load that starts later makes this one
  // outdated.
  const std::uint64_t mine = loads_.start();
  if (!session_.current()) {
    // No project is still a loaded state, with no statuses. The listeners therefore stay active
    // and fill it when a project opens.
    emit(StepsState{true, {}, std::nullopt, {}});
    loads_.finished(mine);
    co_return;
  }
  std::optional<StepsState> next;
  // Kept for later instead of being rethrown in the handler: co_await is not allowed inside a
  // catch block, and loads_ must hear of the end of this load first.
  std::exception_ptr failure;
  try {
    platform::Task<StepsState> computing = compute();
    next = co_await computing;
  } catch (const format::FormatException&) {
    // An unreadable file leaves the previous state in place.
  } catch (const nlohmann::json::exception&) {
  } catch (const std::filesystem::filesystem_error&) {
  } catch (...) {
    failure = std::current_exception();
  }
  // An overtaken load drops its own result, which may be older than what the newer one read, and
  // returns only after the wait on loads_.
  if (!loads_.isLatest(mine)) {
    platform::Task<void> waiting = loads_.overtaken();
    co_await waiting;
  } else {
    if (next) emit(std::move(*next));
    loads_.finished(mine);
  }
  if (failure) std::rethrow_exception(failure);
}

platform::Task<StepsState> StepsCubit::compute() {
  platform::Task<NoteTexts> readingNotes = noteTexts();
  const NoteTexts notes = co_await readingNotes;
  platform::Task<std::vector<format::CodexEntry>> readingCodex = plan_.codex();
  const std::vector<format::CodexEntry> codex = co_await readingCodex;
  const std::size_t codexCount = codex.size();

  // Asked again because the project can close during the awaits above. The structure is copied, so
  // the loop below works on one fixed tree although it awaits a file read for each scene.
  const format::Structure structure = session_.current() ? session_.current()->structure : throw data::NoProjectOpen();
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  struct Scene {
    const format::BinderNode* node;
    bool planned;
    bool written;
  };
  std::vector<Scene> scenes;
  for (const format::FlatNode& row : structure.flatten()) {
    const format::BinderNode& node = *row.node;
    // Scenes are text nodes with a file that lie in the draft and not in the trash. Others neither
    // count nor become the next scene.
    if (node.kind != format::NodeKind::text || !node.file) continue;
    if (!structure.isInDraft(node.id) || structure.isInTrash(node.id)) continue;
    platform::Task<format::DocumentText> reading = folder->readText(*node.file);
    const format::DocumentText text = co_await reading;
    // Planned means a synopsis that is not blank, written means a body that is not blank; text
    // made of spaces alone counts as neither.
    scenes.push_back(
        Scene{&node, !trimmedText(node.synopsis).empty(), !trimmedText(platform::toUtf8(text.plainText())).empty()});
  }
  const bool anyPlanned = std::any_of(scenes.begin(), scenes.end(), [](const Scene& s) { return s.planned; });
  std::size_t counted = 0, written = 0;
  std::optional<NextScene> nextScene;
  for (const Scene& scene : scenes) {
    // As soon as one scene is planned, the unplanned ones drop out of the count. Of five scenes
    // with three planned, two of these written, the result is "2 of 3 written", even if an
    // unplanned scene has text too.
    if (anyPlanned && !scene.planned) continue;
    ++counted;
    if (scene.written) ++written;
    if (scene.planned && !scene.written && !nextScene) nextScene = NextScene{scene.node->id, scene.node->title};
  }

  StepsState next{true, {}, nextScene, {}};
  for (StoryStep step : data::kStorySteps) {
    platform::Task<std::optional<data::StepRun>> lookingUp = steps_.lastRun(step);
    const std::optional<data::StepRun> run = co_await lookingUp;
    StepStatus status{step, StepProgress::todo, std::nullopt, run ? std::optional(run->at) : std::nullopt};
    bool done = false;
    switch (step) {
      case StoryStep::style: done = !notes.style.empty(); break;
      case StoryStep::synopsis: done = !notes.synopsis.empty(); break;
      case StoryStep::outline: done = !notes.outline.empty(); break;
      case StoryStep::cast: done = codexCount > 0; break;
      case StoryStep::chapters: done = anyPlanned; break;
      default: break;
    }
    if (step == StoryStep::scenes) {
      if (anyPlanned && written > 0) status.progress = written == counted ? StepProgress::done : StepProgress::partial;
      if (counted > 0) status.detail = std::to_string(written) + " of " + std::to_string(counted) + " written";
    } else if (step != StoryStep::checks) {
      const std::optional<std::string> label = outOfDateLabel(step);
      const bool outOfDate = label && done && run && run->input != fingerprint(runInput(step, notes));
      status.progress = outOfDate ? StepProgress::outOfDate : done ? StepProgress::done : StepProgress::todo;
      if (outOfDate) status.detail = *label + " changed since this ran";
      // The entry count gives way to the out-of-date message, as there is one detail per step.
      if (step == StoryStep::cast && codexCount > 0 && !status.detail) {
        status.detail = std::to_string(codexCount) + (codexCount == 1 ? " entry so far" : " entries so far");
      }
    }
    next.statuses.push_back(std::move(status));
  }
  platform::Task<data::StyleChoices> readingStyle = steps_.style();
  next.style = co_await readingStyle;
  co_return next;
}

platform::Task<std::string> StepsCubit::saveStyle(data::StyleChoices choices) {
  platform::Task<std::string> saving = steps_.saveStyle(std::move(choices));
  std::string id = co_await saving;
  // Awaited before the id is returned, so the caller normally finds the saved style already in the
  // state.
  platform::Task<void> loading = load();
  co_await loading;
  co_return id;
}

platform::Task<std::string> StepsCubit::synopsisNote() {
  platform::Task<std::string> ensuring = steps_.ensureNote(data::StepNote::synopsis);
  std::string id = co_await ensuring;
  platform::Task<void> loading = load();
  co_await loading;
  co_return id;
}

platform::Task<std::string> StepsCubit::sceneRequest() {
  // Scenes have no input texts in runInput(), so the run is recorded with the fingerprint of an
  // empty list; what compute() uses of it is its time.
  platform::Task<void> recording = steps_.recordRun(StoryStep::scenes, fingerprint({}));
  co_await recording;
  co_return ai::aiCommand("writeScene").text();
}

// An accepted change may have written a scene or a note.
platform::Task<void> StepsCubit::landed() {
  if (state().loaded) {
    platform::Task<void> loading = load();
    co_await loading;
  }
}

}  // namespace tavro::bloc
