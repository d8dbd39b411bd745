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
  // The file's name among the project's meta files; entries read back with
  // an empty list are written back as they were.
  static constexpr const char* kFile = "spoken";
  static constexpr bool kKeepsEmpty = true;

  explicit SpokenRepository(ProjectAccess& project) : project_(project) {}

  platform::Task<std::vector<SpokenSpan>> forDocument(std::string docId);
  // Writes nothing when the spans equal the stored ones.
  platform::Task<void> save(std::string docId, std::vector<SpokenSpan> spans);

 private:
  ProjectAccess& project_;
};

}  // namespace tavro::editor
