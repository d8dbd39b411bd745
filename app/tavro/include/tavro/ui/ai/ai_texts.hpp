#pragma once

#include <tavro/bloc/ai/ai_request_state.hpp>
#include <tavro/editor/changeset_model.hpp>
#include <tavro/services/app_settings.hpp>

#include <optional>
#include <string>
#include <vector>

// The texts of the AI host's bars, the request sheet and the review
// section, apart from their widgets.
namespace tavro::ui {

// The request's text trimmed, or "The assistant" when there is none.
std::string requestTitle(const bloc::AiRequestState& state);
// "Ready to review: 1 change", "Ready to review: 3 changes".
std::string readyToReviewText(std::size_t items);
// The audiobook bar's detail: the stage and the whole percentage done,
// joined with " · ", empty parts left out.
std::string audiobookDetail(const std::string& stage, int done, int total);

// A US-dollar amount in credits, one per started cent: "25 credits".
std::string creditsLabel(double usd);
// "AI editing · never writes your story".
std::string modeLine(services::AiMode mode);
// The example requests offered while the request is empty.
std::vector<std::string> exampleRequests(services::AiMode mode);
std::string warnText(double warnUsd);

// "Used 1 credit · estimated up to 2 · this chapter".
std::string creditsSummary(const editor::Changeset& changeset);
// "Couldn't place: a; b." for the skipped proposals.
std::string skippedText(const std::vector<std::string>& skipped);

// What the request bar shows, or none.
struct RequestBarLook {
  enum class Kind { running, changesetReady, suggestionReady };
  Kind kind;
  std::string title;
  std::optional<std::string> detail;
};
struct HostShows {
  bool sheetOpen = false;
  bool reviewOpen = false;
  bool onWrite = false;
};
std::optional<RequestBarLook> requestBarLook(const bloc::AiRequestState& state, HostShows shows);

// A change set whose result is shown where the request started (the mind
// map's branch) gets neither the ready bar nor the review.
bool reviewedInPlace(const bloc::AiRequestState& state);

}  // namespace tavro::ui
