#pragma once

#include "tavro/editor/project_access.hpp"

#include <tavro/data/turn_queue.hpp>
#include <tavro_platform/async/task.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>

// The paragraphs of the open project that the author took over from the AI,
// in ".tavro/local/ai_marks.json": document id to paragraph ids. A missing
// file, or one that is not JSON, reads as no marks; JSON of another shape
// fails the operation and the file is left alone. Operations run one after
// another, each from what the one before it left, in the project that was
// open when it was asked for.
namespace tavro::editor {

class AiMarksRepository {
 public:
  using Marks = std::map<std::string, std::set<std::string>>;
  static constexpr const char* kPath = ".tavro/local/ai_marks.json";

  explicit AiMarksRepository(ProjectAccess& project) : project_(project) {}

  platform::Task<std::set<std::string>> marksFor(std::string docId);
  platform::Task<void> add(Marks marks);
  platform::Task<void> remove(Marks marks);
  // Unmarks those of the given paragraphs that are marked and answers them.
  platform::Task<Marks> take(Marks marks);
  // Without a document id: every mark of the project.
  platform::Task<void> clear(std::optional<std::string> docId = std::nullopt);
  // Keeps only the document's marks on the given paragraphs.
  platform::Task<void> prune(std::string docId, std::set<std::string> paragraphIds);

  // The file's text: text that is not JSON is no marks; JSON other than an
  // object of string lists throws format::FormatException.
  static Marks decode(const std::string& text);

 private:
  using Backend = std::shared_ptr<format::StorageBackend>;
  Backend openProject() { return project_.folder()->sharedBackend(); }
  static platform::Task<Marks> read(Backend backend);
  static platform::Task<void> write(Backend backend, Marks marks);

  ProjectAccess& project_;
  data::TurnQueue turns_;
};

}  // namespace tavro::editor
