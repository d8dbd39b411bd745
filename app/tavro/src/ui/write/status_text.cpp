/*
 * Words the editor's status messages: the word or page count, the offer to recover unsaved words,
 * and the two warnings about saving and the journal. The functions only build text from what they
 * are given and keep no state.
 */
#include "tavro/ui/write/status_text.hpp"

namespace tavro::ui::write {

std::string countText(const bloc::EditorState& state) {
  // Tested first, so a script shows pages even when a session target is set. Zero pages and one
  // page both read "About a page".
  if (state.isScript) {
    return state.scriptPages > 1 ? "About " + std::to_string(state.scriptPages) + " pages" : "About a page";
  }
  if (!state.sessionTarget) {
    return groupedNumber(state.wordCount) + (state.wordCount == 1 ? " word" : " words");
  }
  // With a target, the count is of today's words and not of the whole text: 350 today towards 500
  // reads "350 of 500 words today".
  return groupedNumber(state.wordsToday) + " of " + groupedNumber(*state.sessionTarget) + " words today";
}

std::string recoveryQuestion(std::size_t words, bool onLostText) {
  const std::string question =
      "Recover " + std::to_string(words) + " unsaved " + (words == 1 ? "word" : "words") + " from the last session?";
  // The longer form warns that recovering replaces the present text, which matters only if it has
  // changed since.
  if (!onLostText) return question;
  return question + " The text changed since they were typed: recovering puts back the text they were typed in, " +
         "and History keeps this one.";
}

std::string saveFailedText(data::JournalSafety safety, const std::optional<std::string>& reason) {
  // The reason brings its own leading space, so leaving it out leaves no double gap. It stands
  // between two finished sentences and must be one itself.
  const std::string why = reason ? " " + *reason : "";
  switch (safety) {
    case data::JournalSafety::journal: return "Couldn't save." + why + " Your text is safe in the recovery journal.";
    case data::JournalSafety::crashCopy:
      return "Couldn't save, and the recovery journal could not be written." + why +
             " Your text is kept in a recovery copy that survives a crash of Tavro but not a restart of the computer. "
             "Saving resumes by itself.";
    // Leaves the switch for the gravest wording below, so the function also returns a text for a
    // value outside the listed cases.
    case data::JournalSafety::none: break;
  }
  return "Couldn't save, and the recovery journal could not be written." + why +
         " Your newest text is only in this window: keep it open. Saving resumes by itself.";
}

std::string notJournalledText(data::JournalSafety safety) {
  // Ends in mid-sentence on purpose: both endings below go on with "stop typing", so they must
  // keep that beginning.
  const std::string saved = "Saved. The recovery journal could not be written, so until each save, a moment after you ";
  if (safety == data::JournalSafety::crashCopy) {
    return saved +
           "stop typing, your newest words are kept in a recovery copy that survives a crash of Tavro but not a "
           "restart of the computer.";
  }
  return saved + "stop typing, your newest words are only in this window.";
}

}  // namespace tavro::ui::write
