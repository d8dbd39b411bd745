#pragma once

#include <tavro_format/codex_entry.hpp>
#include <tavro_format/document_text.hpp>
#include <tavro_platform/async/task.hpp>

#include <string>
#include <vector>

// What the editor needs of the binder and the plan.
namespace tavro::bloc {

class EditorBinderPort {
 public:
  virtual ~EditorBinderPort() = default;
  // Cuts a binder document in two after a snapshot; gives the new document's id.
  virtual platform::Task<std::string> split(std::string docId, format::DocumentText first,
                                            format::DocumentText second) = 0;
};

class EditorPlanPort {
 public:
  virtual ~EditorPlanPort() = default;
  // The codex entries of the open project.
  virtual platform::Task<std::vector<format::CodexEntry>> codex() = 0;
};

}  // namespace tavro::bloc
