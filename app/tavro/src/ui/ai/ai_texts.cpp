/*
 * Words the short texts of the AI views: titles, credit counts, mode lines and the look of the
 * request bar. The functions keep no state, so the same input gives the same text.
 * requestBarLook() is the one that decides as well as words: it weighs the request's phase against
 * what the host already shows, then fills the bar through requestTitle() and readyToReviewText().
 */
#include "tavro/ui/ai/ai_texts.hpp"

#include <tavro/ai/ai_service.hpp>

namespace tavro::ui {

namespace {

// Cuts spaces, tabs and line ends from both ends. For two spaces, "fix it" and a newline, first is
// 2 and last is 7, so 6 characters are kept. Text of blanks alone gives an empty string.
std::string trimmedRequest(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\n\r");
  return text.substr(first, last - first + 1);
}

// Empty parts are left out along with their separator, so {"", "40%"} gives "40%" with no stray
// dot in front.
std::string joinedWith(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

std::string requestTitle(const bloc::AiRequestState& state) {
  const std::string title = trimmedRequest(state.text);
  return title.empty() ? "The assistant" : title;
}

std::string readyToReviewText(std::size_t items) {
  return "Ready to review: " + std::to_string(items) + (items == 1 ? " change" : " changes");
}

std::string audiobookDetail(const std::string& stage, int done, int total) {
  std::string percent;
  // Without a positive total there is no percentage, which also avoids dividing by zero. The
  // product is made in long long because done * 100 could overflow an int; the division rounds
  // down, so 1 of 3 gives 33%.
  if (total > 0) percent = std::to_string(static_cast<long long>(done) * 100 / total) + "%";
  return joinedWith({stage, percent}, " \u00b7 ");
}

std::string creditsLabel(double usd) { return std::to_string(tavro::ai::startedCents(usd)) + " credits"; }

std::string modeLine(services::AiMode mode) {
  // Any mode other than full is worded as editing.
  const bool full = mode == services::AiMode::full;
  return std::string(services::aiModeLabel(full ? services::AiMode::full : services::AiMode::editing)) + " \u00b7 " +
         (full ? "may suggest new prose, always as a proposal" : "never writes your story");
}

// Only requests that run: requests about a whole chapter or the book are
// not offered as examples, since the AI service cannot carry them out.
std::vector<std::string> exampleRequests(services::AiMode mode) {
  if (mode == services::AiMode::full) {
    return {"flesh that out", "revise this paragraph to active voice", "fix the spelling in this paragraph"};
  }
  return {"fix the spelling in this paragraph", "fix the punctuation in this paragraph"};
}

std::string warnText(double warnUsd) {
  return "That could cost more than your warning level (" + creditsLabel(warnUsd) + "). A smaller scope costs less.";
}

// With 3 credits used, 5 estimated and the scope "Scene" this gives "Used 3 credits · estimated up
// to 5 · Scene". A count that is not set is left out, while a count of 0 that is set is still
// shown.
std::string creditsSummary(const editor::Changeset& changeset) {
  std::vector<std::string> parts;
  if (changeset.creditsUsed) {
    parts.push_back("Used " + std::to_string(*changeset.creditsUsed) +
                    (*changeset.creditsUsed == 1 ? " credit" : " credits"));
  }
  if (changeset.creditsEstimated) parts.push_back("estimated up to " + std::to_string(*changeset.creditsEstimated));
  parts.push_back(changeset.scope);
  return joinedWith(parts, " \u00b7 ");
}

// Expects at least one entry; AiReviewSection::render() checks that before it calls.
std::string skippedText(const std::vector<std::string>& skipped) {
  std::string joined;
  for (const std::string& entry : skipped) {
    if (!joined.empty()) joined += "; ";
    joined += entry;
  }
  return "Couldn't place: " + joined + ".";
}

bool reviewedInPlace(const bloc::AiRequestState& state) { return state.inlineTag.has_value(); }

// An empty result means no bar. An open sheet hides the bar in every phase; the other conditions
// differ by phase.
std::optional<RequestBarLook> requestBarLook(const bloc::AiRequestState& state, HostShows shows) {
  using Kind = RequestBarLook::Kind;
  // A request of another project shows only there.
  if (state.away) return std::nullopt;
  switch (state.phase) {
    case bloc::AiPhase::running:
      if (shows.sheetOpen) return std::nullopt;
      return RequestBarLook{Kind::running, requestTitle(state), state.progress};
    case bloc::AiPhase::changeset: {
      // The bar invites to a review, so it stays away when the changes are reviewed in place, the
      // review is already open or the change set is being applied.
      if (reviewedInPlace(state) || shows.reviewOpen || shows.sheetOpen || state.applyingChangeset) return std::nullopt;
      const editor::Changeset* changeset = state.changeset();
      // With no change set selected the count falls back to 0, which reads "0 changes".
      return RequestBarLook{Kind::changesetReady, requestTitle(state),
                            readyToReviewText(changeset ? changeset->items.size() : 0)};
    }
    case bloc::AiPhase::proposal:
      // A proposal is also hidden while the host is on Write, which does not hide a running
      // request or a ready change set.
      if (shows.sheetOpen || shows.onWrite) return std::nullopt;
      return RequestBarLook{Kind::suggestionReady, requestTitle(state), std::string("A suggestion is ready")};
    default: return std::nullopt;
  }
}

}  // namespace tavro::ui
