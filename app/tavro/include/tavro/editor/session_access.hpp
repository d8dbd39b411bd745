#pragma once

#include "tavro/editor/project_access.hpp"

#include <tavro/data/project_session.hpp>

// The mark stores over the application's project session.
namespace tavro::editor {

class SessionAccess final : public ProjectAccess {
 public:
  explicit SessionAccess(data::ProjectSession& session) : session_(session) {}
  std::shared_ptr<format::ProjectFolder> folder() override { return session_.heldFolder(); }

 private:
  data::ProjectSession& session_;
};

}  // namespace tavro::editor
