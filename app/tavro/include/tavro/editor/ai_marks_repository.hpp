#pragma once

#include "tavro/editor/project_access.hpp"

#include <tavro/data/turn_queue.hpp>
#include <tavro_platform/async/task.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>

// The paragraphs of the open project that the author took over from the AI,
// in ".tavro/local/ai_marks.json": document id to paragraph ids. A missing,
// unreadable or malformed file reads as no marks. Operations run one after
// another, each from what the one before it left.
namespace tavro::editor {

class AiMarksRepository {
 public:
  using Marks = std::map<std::string, std::set<std::string>>;
  static constexpr const char* kPath = ".tavro/local/ai_marks.json";

  explicit AiMarksRepository(ProjectAccess& project) : project_(project) {}

  platform::Task<std::set<std::string>> marksFor(std::string docId);
  platform::Task<void> add(Marks marks);
  platform::Task<void> remove(Marks marks);
  // Without a document id: every mark of the project.
  platform::Task<void> clear(std::optional<std::string> docId = std::nullopt);
  // Keeps only the document's marks on the given paragraphs.
  platform::Task<void> prune(std::string docId, std::set<std::string> paragraphIds);

  // The file's text; anything but an object of string lists is no marks.
  static Marks decode(const std::string& text);

 private:
  platform::Task<Marks> read();
  platform::Task<void> write(Marks marks);

  ProjectAccess& project_;
  data::TurnQueue turns_;
};

}  // namespace tavro::editor
