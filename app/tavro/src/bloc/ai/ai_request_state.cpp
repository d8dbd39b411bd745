/*
 * Derives what the AI request screen shows and sends from one state value: the context blocks left
 * in, the picked attempt or changeset, the cost label and whether a scene run applies. These
 * queries are const and compute their answer from the current fields on each call, so nothing
 * derived is stored. Starting over also leaves the current state alone and returns a new one with
 * a higher seq, which equality compares too.
 */
#include "tavro/bloc/ai/ai_request_state.hpp"

#include <tavro/ai/ai_service.hpp>
#include <tavro_ai/ai_mode.hpp>

#include <algorithm>
#include <cstdio>

namespace tavro::bloc {

namespace {

template <typename T>
const T* clampedAt(const std::vector<T>& list, int index) {
  // Must come before the clamp: an empty list would give an upper bound of -1, below the lower
  // bound 0, which std::clamp does not allow.
  if (list.empty()) return nullptr;
  // An out-of-range index lands on the nearest end: with three items, -1 gives the first and 7 the
  // last. The pointer refers into the list itself, so changing the vector can invalidate it.
  return &list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

// "US$0.02", or "under US$0.01" for less than a cent.
std::string dollars(double usd) {
  if (usd < 0.01) return "under US$0.01";
  char text[32];
  std::snprintf(text, sizeof text, "US$%.2f", usd);
  return text;
}

std::string creditsLabel(const ai::CostEstimate& estimate) {
  if (estimate.high == 0) return "Free (your own model)";
  // A paid request shows at least 1 credit, and hi is never below lo, so 0 and 3 started cents
  // read as 1–3 credits.
  const long long lo = std::max(1LL, ai::startedCents(estimate.low));
  const long long hi = std::max(lo, ai::startedCents(estimate.high));
  if (lo != hi) return std::to_string(lo) + "\u2013" + std::to_string(hi) + " credits";
  return "About " + std::to_string(lo) + (lo == 1 ? " credit" : " credits");
}

std::string billLabel(const ai::CostEstimate& estimate, const std::string& billedBy) {
  const std::string a = dollars(estimate.low);
  std::string b = dollars(estimate.high);
  std::string range;
  // Compares the formatted text, not the numbers: 0.021 and 0.024 both print as US$0.02 and
  // collapse into one "About" figure.
  if (a == b) {
    // "under US$0.01" is an estimate already.
    range = a.starts_with("under") ? a : "About " + a;
  } else {
    // Drops the second currency sign, so 0.02 and 0.05 give "US$0.02–0.05".
    if (const auto at = b.find("US$"); at != std::string::npos) b.erase(at, 3);
    range = a + "\u2013" + b;
  }
  return range + " on your " + billedBy + " bill";
}

}  // namespace

AiRequestState AiRequestState::freshIdle(std::optional<std::string> withNotice) const {
  AiRequestState fresh;
  fresh.mode = mode;
  // The raised seq makes the result compare unequal to this state even if the other fields match.
  fresh.seq = seq + 1;
  fresh.notice = std::move(withNotice);
  return fresh;
}

std::vector<ai::ContextBlock> AiRequestState::keptBlocks() const {
  std::vector<ai::ContextBlock> kept;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Entries in removed are positions in blocks, not in the filtered result. A target block stays
    // even if its position is listed.
    if (blocks[i].kind == ai::ContextKind::target || !removed.contains(static_cast<int>(i))) kept.push_back(blocks[i]);
  }
  return kept;
}

const editor::Changeset* AiRequestState::changeset() const { return clampedAt(changesets, selectedChangeset); }

const ParagraphAttempt* AiRequestState::attempt() const { return clampedAt(attempts, selected); }

std::optional<std::string> AiRequestState::estimateLabel() const {
  if (!estimate) return std::nullopt;
  // Without a biller the cost is in credits, and priceKnown is not consulted.
  if (!billedBy) return creditsLabel(*estimate);
  if (!priceKnown) {
    if (*billedBy == "your own server") return std::string("Paid by your own server");
    return "Paid with your own " + *billedBy + " key";
  }
  return billLabel(*estimate, *billedBy);
}

bool AiRequestState::operator==(const AiRequestState& other) const {
  const auto costs = [](const std::optional<ai::CostEstimate>& e) {
    return e ? std::optional<std::pair<double, double>>({e->low, e->high}) : std::nullopt;
  };
  const auto commandId = [](const std::optional<ai::AiCommand>& c) {
    return c ? std::optional<std::string>(c->id) : std::nullopt;
  };
  // Blocks count by number alone, estimates by low and high, and commands by id.
  return phase == other.phase && mode == other.mode && text == other.text && kind == other.kind &&
         kindPinned == other.kindPinned && projectId == other.projectId && away == other.away && docId == other.docId &&
         paraId == other.paraId && paraText == other.paraText && blocks.size() == other.blocks.size() &&
         removed == other.removed && loadingContext == other.loadingContext && scopeKind == other.scopeKind &&
         includePlan == other.includePlan && costs(estimate) == costs(other.estimate) && billedBy == other.billedBy &&
         priceKnown == other.priceKnown && warn == other.warn && overCap == other.overCap &&
         progress == other.progress && attempts == other.attempts && selected == other.selected &&
         changesets == other.changesets && selectedChangeset == other.selectedChangeset &&
         applyingChangeset == other.applyingChangeset && incompleteMessage == other.incompleteMessage &&
         answer == other.answer && references == other.references && skipped == other.skipped && error == other.error &&
         insufficientCredits == other.insufficientCredits && acceptBlocked == other.acceptBlocked &&
         notice == other.notice && voice == other.voice && commandId(command) == commandId(other.command) &&
         inlineTag == other.inlineTag && rejected == other.rejected && seq == other.seq;
}

bool AiRequestState::sceneRuns() const {
  // This test comes first, so a fuzz request rules out a scene even when a command is set.
  if (!docId || ai::isFuzzRequest(text)) return false;
  return command ? command->sceneWriter : ai::isGenerativeRequest(text);
}

}  // namespace tavro::bloc
