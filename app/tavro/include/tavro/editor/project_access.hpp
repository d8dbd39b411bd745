#pragma once

#include <tavro_format/project_folder.hpp>

#include <memory>

// What the mark stores need of the open project: its folder.
namespace tavro::editor {

class ProjectAccess {
 public:
  virtual ~ProjectAccess() = default;
  // The open project's folder, held by work of several steps that must end
  // on the project it began on; throws format::StateException("No project
  // open"), or the session's own error, when none is open.
  virtual std::shared_ptr<format::ProjectFolder> folder() = 0;
};

}  // namespace tavro::editor
