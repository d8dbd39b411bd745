/*
 * Visits whichever change the proposal holds and returns its reason by reference.
 */
#include "tavro_ai/tools/proposal.hpp"

namespace tavro::ai {

const std::string& reasonOf(const Proposal& proposal) {
  return std::visit([](const auto& change) -> const std::string& { return change.reason; }, proposal);
}

}  // namespace tavro::ai
