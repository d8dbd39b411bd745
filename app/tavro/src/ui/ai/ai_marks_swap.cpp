/*
 * Moves AI marks along with a changeset: applied takes them off the replaced paragraphs before
 * adding the new ones, and undone removes those before putting the taken ones back.
 */
#include "tavro/ui/ai/ai_marks_swap.hpp"

namespace tavro::ui {

AiMarksSwap::Marks AiMarksSwap::replacedBy(const editor::Changeset& changeset, const std::set<std::string>& accepted) {
  Marks replaced;
  for (const editor::ChangesetItem& item : changeset.items) {
    const auto* edit = item.as<editor::TextEditItem>();
    if (edit && accepted.count(item.id) > 0) replaced[edit->docId].insert(edit->para);
  }
  return replaced;
}

platform::Task<void> AiMarksSwap::applied(Marks replaced, editor::AppliedChangeset applied) {
  platform::Task<Marks> taking = marks_.take(std::move(replaced));
  taken_ = co_await taking;
  platform::Task<void> adding = marks_.add(applied.aiMarks);
  co_await adding;
}

platform::Task<void> AiMarksSwap::undone(editor::AppliedChangeset applied) {
  platform::Task<void> removing = marks_.remove(applied.aiMarks);
  co_await removing;
  // The exchange leaves taken_ empty, so a second undone has nothing to put back.
  platform::Task<void> restoring = marks_.add(std::exchange(taken_, {}));
  co_await restoring;
}

}  // namespace tavro::ui
