#pragma once

#include "tavro/editor/project_access.hpp"
#include "tavro/editor/spoken_marks.hpp"

#include <tavro_platform/async/task.hpp>

#include <string>
#include <vector>

// The spoken marks of every document of the open project, in
// "meta/spoken.json". Reads the file afresh on every call.
namespace tavro::editor {

class SpokenRepository {
 public:
  explicit SpokenRepository(ProjectAccess& project) : project_(project) {}

  platform::Task<std::vector<SpokenSpan>> forDocument(std::string docId);
  // Writes nothing when the spans equal the stored ones.
  platform::Task<void> save(std::string docId, std::vector<SpokenSpan> spans);

 private:
  ProjectAccess& project_;
};

}  // namespace tavro::editor
