#pragma once

#include <tavro_format/project_folder.hpp>

// What the mark stores need of the open project: its folder.
namespace tavro::editor {

class ProjectAccess {
 public:
  virtual ~ProjectAccess() = default;
  // The open project's folder; throws format::StateException("No project
  // open"), or the session's own error, when none is open.
  virtual format::ProjectFolder& folder() = 0;
};

}  // namespace tavro::editor
