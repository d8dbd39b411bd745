#pragma once

#include <tavro/editor/ai_marks_repository.hpp>
#include <tavro/editor/changeset_applier.hpp>
#include <tavro/editor/changeset_model.hpp>

#include <set>
#include <string>

// The AI marks an applied AI change set moves: the paragraphs its accepted
// edits replace lose their marks, the paragraphs the AI wrote gain them;
// undoing the change set puts both back.
namespace tavro::ui {

class AiMarksSwap {
 public:
  using Marks = editor::AiMarksRepository::Marks;

  explicit AiMarksSwap(editor::AiMarksRepository& marks) : marks_(marks) {}

  // The paragraphs that the accepted items of the change set replace.
  static Marks replacedBy(const editor::Changeset& changeset, const std::set<std::string>& accepted);

  platform::Task<void> applied(Marks replaced, editor::AppliedChangeset applied);
  platform::Task<void> undone(editor::AppliedChangeset applied);

 private:
  editor::AiMarksRepository& marks_;
  Marks taken_;
};

}  // namespace tavro::ui
