/*
 * Keeps a project's record of story steps in one JSON object: the style choices, the last run of a
 * step and the ids of the notes that belong to steps. Readers load the whole object and pick out
 * their part, taking absent parts as not set. Changes go through update(), which loads the object
 * afresh, lets a callback edit it and writes it back whole, so the callers for one project path
 * take turns. The note texts themselves live in the plan, and the record holds just their ids.
 */
#include "tavro/data/steps_repository.hpp"

#include "white_space.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::data {

using nlohmann::json;

namespace {

std::string trimmed(std::string_view text) {
  const std::u16string wide = platform::toUtf16(text);
  return platform::toUtf8(trimWhiteSpace(wide));
}

std::string folded(std::string_view text) {
  return platform::toUtf8(platform::toLowerCase(platform::toUtf16(trimmed(text))));
}

}  // namespace

Task<json> StepsRepository::read() { return read(session_.heldFolder()); }

Task<json> StepsRepository::read(std::shared_ptr<format::ProjectFolder> folder) {
  // A record that is missing or is not an object reads as an empty object, so callers can look up
  // keys without checking its type first.
  Task<std::optional<json>> reading = folder->readMetaJson(kMetaName);
  std::optional<json> record = co_await reading;
  co_return record && record->is_object() ? *record : json::object();
}

Task<void> StepsRepository::update(Change change) {
  // Folder and key are taken before the first suspension, so a change that waits for its turn
  // still lands in the project it was made for.
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  const std::string key = session_.current() ? session_.current()->summary.path : std::string();
  Task<TurnQueue::Turn> waiting = updates_[key].acquire();
  // The turn is held until the coroutine ends. Without it, two changes could load the same record
  // and the later write would drop the earlier one's part.
  TurnQueue::Turn turn = co_await waiting;
  Task<json> reading = read(folder);
  json record = co_await reading;
  // A callback that throws leaves the stored record as it was, because the write comes after it.
  change(record);
  Task<void> writing = folder->writeMetaJson(kMetaName, std::move(record));
  co_await writing;
}

Task<StyleChoices> StepsRepository::style() {
  Task<json> reading = read();
  const json record = co_await reading;
  auto found = record.find("style");
  co_return found == record.end() ? StyleChoices{} : StyleChoices::fromJson(*found);
}

Task<std::optional<StepRun>> StepsRepository::lastRun(StoryStep step) {
  Task<json> reading = read();
  const json record = co_await reading;
  auto runs = record.find("runs");
  if (runs == record.end() || !runs->is_object()) co_return std::nullopt;
  auto run = runs->find(std::string(storyStepName(step)));
  if (run == runs->end() || !run->is_object()) co_return std::nullopt;
  auto at = run->find("at");
  if (at == run->end()) co_return std::nullopt;
  StepRun found;
  try {
    // A value that is not a string is parsed from its JSON text, and one that doesn't parse counts
    // as no run at all.
    found.at = format::parseUtcTime(at->is_string() ? at->get<std::string>() : at->dump());
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
  if (auto input = run->find("input"); input != run->end()) {
    found.input = input->is_string() ? input->get<std::string>() : input->dump();
  }
  co_return found;
}

Task<std::optional<format::PlanNoteRef>> StepsRepository::note(StepNote stepNote) {
  Task<json> reading = read();
  const json record = co_await reading;
  Task<std::vector<format::PlanNoteRef>> listing = plan_.notes();
  const std::vector<format::PlanNoteRef> notes = co_await listing;
  auto recorded = record.find("notes");
  if (recorded != record.end() && recorded->is_object()) {
    auto id = recorded->find(std::string(stepNoteName(stepNote)));
    if (id != recorded->end() && id->is_string()) {
      // A recorded id that matches no listed note falls through to the search by title.
      for (const auto& note : notes) {
        if (note.id == id->get<std::string>()) co_return note;
      }
    }
  }
  const std::string title = folded(stepNoteTitle(stepNote));
  for (const auto& note : notes) {
    if (folded(note.title) == title) co_return note;
  }
  // A second pass, so that an exact title wins wherever it stands: for "plan", the notes "Plan B"
  // and "PLAN" give the latter, though "Plan B" comes first.
  for (const auto& note : notes) {
    if (folded(note.title).starts_with(title)) co_return note;
  }
  co_return std::nullopt;
}

Task<std::string> StepsRepository::noteText(StepNote stepNote) {
  Task<std::optional<format::PlanNoteRef>> finding = note(stepNote);
  const std::optional<format::PlanNoteRef> found = co_await finding;
  if (!found) co_return std::string();
  Task<format::DocumentText> reading = plan_.readNote(found->id);
  const format::DocumentText text = co_await reading;
  co_return trimmed(platform::toUtf8(text.plainText()));
}

Task<std::string> StepsRepository::ensureNote(StepNote stepNote) {
  Task<std::optional<format::PlanNoteRef>> finding = note(stepNote);
  const std::optional<format::PlanNoteRef> found = co_await finding;
  std::string id;
  if (found) {
    id = found->id;
  } else {
    Task<std::string> creating = plan_.createNote(std::string(stepNoteTitle(stepNote)));
    id = co_await creating;
  }
  // Recorded also when the note was found by its title, so that it is still found by id after a
  // rename.
  Task<void> recording = update([&id, stepNote](json& record) {
    json notes = record.contains("notes") ? record["notes"] : json::object();
    if (!notes.is_object()) throw std::invalid_argument("The \"notes\" of meta/steps.json is not an object.");
    notes[std::string(stepNoteName(stepNote))] = id;
    record["notes"] = std::move(notes);
  });
  co_await recording;
  co_return id;
}

Task<std::string> StepsRepository::saveStyle(StyleChoices choices) {
  Task<std::string> ensuring = ensureNote(StepNote::style);
  const std::string id = co_await ensuring;
  // The note is written before the choices, so if this fails the record keeps its earlier style.
  Task<void> writingNote = plan_.setNoteText(id, choices.noteText());
  co_await writingNote;
  Task<void> recording = update([&choices](json& record) { record["style"] = choices.toJson(); });
  co_await recording;
  co_return id;
}

Task<void> StepsRepository::recordRun(StoryStep step, std::string input) {
  // Taken before waiting for the turn, so the time is that of the call and not of the write.
  const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(session_.repository().clock().wallNow());
  Task<void> recording = update([&](json& record) {
    json runs = record.contains("runs") ? record["runs"] : json::object();
    if (!runs.is_object()) throw std::invalid_argument("The \"runs\" of meta/steps.json is not an object.");
    runs[std::string(storyStepName(step))] = json{{"at", format::formatUtcTime(now)}, {"input", input}};
    record["runs"] = std::move(runs);
  });
  co_await recording;
}

}  // namespace tavro::data
