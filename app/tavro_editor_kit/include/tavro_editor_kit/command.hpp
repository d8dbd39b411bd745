#pragma once

#include "tavro_editor_kit/attribution.hpp"
#include "tavro_editor_kit/document.hpp"
#include "tavro_editor_kit/edit_event.hpp"

#include <memory>
#include <optional>

namespace tavro::editor_kit {

// What a command sees and changes. Every change made through it is recorded
// for undo. Inserting and removing a node reports it, with its place; the
// command reports the other changes it made.
class EditContext {
 public:
  virtual ~EditContext() = default;

  virtual const Document& document() const = 0;
  virtual const std::optional<DocumentSelection>& selection() const = 0;
  virtual const AttributionSet& composerStyles() const = 0;

  virtual void replaceNode(NodePtr node) = 0;
  virtual void insertNode(std::size_t index, NodePtr node) = 0;
  virtual void removeNode(const std::string& id) = 0;
  // Changes the selection and reports it when it differs.
  virtual void setSelection(std::optional<DocumentSelection> selection, SelectionReason reason) = 0;
  virtual void report(EditEvent event) = 0;
};

// Request marker base; handlers turn requests into commands.
class EditRequest {
 public:
  virtual ~EditRequest() = default;
};

using RequestPtr = std::shared_ptr<const EditRequest>;

class EditCommand {
 public:
  virtual ~EditCommand() = default;
  virtual void execute(EditContext& context) = 0;
};

using CommandPtr = std::shared_ptr<EditCommand>;

}  // namespace tavro::editor_kit
