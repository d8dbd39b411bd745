#pragma once

#include "tavro/ui/shared/grouped_number.hpp"

#include <tavro/bloc/write/editor_state.hpp>

#include <cstdint>
#include <optional>
#include <string>

// The texts of the write screen's status line and recovery banner.
namespace tavro::ui::write {

// The document's length: pages for a script, else the words, or the day's
// progress towards the word target when one is set.
std::string countText(const bloc::EditorState& state);

// The question of the recovery banner for a recovery of that many words;
// it says so when they were typed on a text the file no longer holds and
// History does not keep, whose edits cannot be carried onto the file.
std::string recoveryQuestion(std::size_t words, bool onLostText = false);

// The save-failed banner's text: it claims only what the last journal
// write found to be safe, and says why when the reason is known.
std::string saveFailedText(data::JournalSafety safety, const std::optional<std::string>& reason = std::nullopt);

// The banner's text while saves write the file and the journal takes less
// than it should: where the words typed before the next save are kept.
std::string notJournalledText(data::JournalSafety safety);

}  // namespace tavro::ui::write
