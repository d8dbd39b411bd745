// What a snapshot's row in the history says below its time.
#include "tavro/ui/library/history_screen.hpp"

#include <gtest/gtest.h>

namespace tavro::ui::library {
namespace {

bloc::HistoryEntry entryOf(format::SnapshotReason reason, std::optional<std::string> note, std::size_t changed) {
  bloc::HistoryEntry entry;
  entry.snapshot.reason = reason;
  entry.snapshot.note = std::move(note);
  for (std::size_t i = 0; i < changed; ++i) entry.changed.insert("text/" + std::to_string(i) + ".md");
  return entry;
}

TEST(HistoryTexts, ASubtitleSaysBeforeWhatOnceAndCountsFilesInTheirNumber) {
  using Reason = format::SnapshotReason;
  struct Case {
    bloc::HistoryEntry entry;
    bool wholeProject;
    const char* subtitle;
  };
  const Case cases[] = {
      {entryOf(Reason::move, std::nullopt, 3), true, "Before: move · 3 files"},
      {entryOf(Reason::move, std::nullopt, 1), true, "Before: move · 1 file"},
      {entryOf(Reason::emptyTrash, std::nullopt, 0), true, "Before: empty trash · 0 files"},
      {entryOf(Reason::structure, "Move 2 items", 2), false, "Before: Move 2 items"},
      {entryOf(Reason::restore, "Before restoring Structure snapshot", 1), true,
       "Before restoring Structure snapshot · 1 file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtitle);
    EXPECT_EQ(historySubtitle(c.entry, c.wholeProject), c.subtitle);
  }
}

}  // namespace
}  // namespace tavro::ui::library
