#pragma once

#include "tavro_editor_kit/attribution.hpp"
#include "tavro_editor_kit/edit_event.hpp"

#include <memory>
#include <vector>

namespace tavro::editor_kit {

class Editor;

// Runs after every edit (not after undo or redo) with the edit's changes so
// far. Requests it executes belong to the same edit and the same undo step.
class EditReaction {
 public:
  virtual ~EditReaction() = default;
  virtual void react(Editor& editor, const std::vector<EditEvent>& changes) = 0;
};

using ReactionPtr = std::shared_ptr<EditReaction>;

// Takes the styles for the next typed text from the text before a collapsed
// caret whenever an edit moves the selection: the carried styles found there.
class UpdateComposerStylesReaction final : public EditReaction {
 public:
  explicit UpdateComposerStylesReaction(AttributionSet carried = styles::carriedOnByTyping())
      : carried_(std::move(carried)) {}
  void react(Editor& editor, const std::vector<EditEvent>& changes) override;

 private:
  AttributionSet carried_;
};

}  // namespace tavro::editor_kit
