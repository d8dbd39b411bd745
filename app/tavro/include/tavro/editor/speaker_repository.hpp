#pragma once

#include "tavro/editor/project_access.hpp"
#include "tavro/editor/speaker_marks.hpp"

#include <nlohmann/json_fwd.hpp>
#include <tavro_platform/async/task.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The speaker marks of every document of the open project, in
// "meta/speakers.json". Reads the file afresh on every call.
namespace tavro::editor {

class SpeakerRepository {
 public:
  using Documents = std::map<std::string, std::vector<SpeakerSpan>>;
  // The file's name among the project's meta files, and whether it keeps
  // documents whose list is empty.
  static constexpr const char* kFile = "speakers";
  static constexpr bool kKeepsEmpty = false;

  explicit SpeakerRepository(ProjectAccess& project) : project_(project) {}

  platform::Task<Documents> all();
  platform::Task<std::vector<SpeakerSpan>> forDocument(std::string docId);
  // Writes nothing when the spans equal the stored ones.
  platform::Task<void> save(std::string docId, std::vector<SpeakerSpan> spans);

  static Documents decodeAll(const std::optional<nlohmann::json>& json);
  static nlohmann::json encodeAll(const Documents& documents);

 private:
  ProjectAccess& project_;
};

}  // namespace tavro::editor
