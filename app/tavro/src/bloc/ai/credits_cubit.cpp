/*
 * Holds the credit balance, the packs on offer and a message in one state, and emits a changed
 * copy of it after each read from the repository, unless the cubit was closed while the read was
 * pending.
 */
#include "tavro/bloc/ai/credits_cubit.hpp"

namespace tavro::bloc {

using platform::Task;

// An argument left out keeps its field, while a function that returns nullopt clears it. So
// messageShown empties the message and leaves balance and packs alone, and a balance read as
// nullopt replaces the old number.
CreditsState CreditsState::copyWith(std::optional<std::function<std::optional<long long>()>> newBalance,
                                    std::optional<std::function<std::optional<std::string>()>> newMessage,
                                    std::optional<std::vector<std::string>> newPacks) const {
  CreditsState next = *this;
  if (newBalance) next.balance = (*newBalance)();
  if (newMessage) next.message = (*newMessage)();
  if (newPacks) next.packs = std::move(*newPacks);
  return next;
}

Task<void> CreditsCubit::refresh() {
  Task<std::optional<long long>> reading = repository_.balance();
  const std::optional<long long> balance = co_await reading;
  Task<std::vector<std::string>> offering = repository_.packs();
  std::vector<std::string> packs = co_await offering;
  if (isClosed()) co_return;
  emit(state().copyWith([balance] { return balance; }, std::nullopt, std::move(packs)));
}

Task<void> CreditsCubit::spent() {
  Task<std::optional<long long>> reading = repository_.balance();
  const std::optional<long long> balance = co_await reading;
  if (isClosed()) co_return;
  emit(state().copyWith([balance] { return balance; }));
}

void CreditsCubit::messageShown() {
  emit(state().copyWith(std::nullopt, [] { return std::optional<std::string>(); }));
}

}  // namespace tavro::bloc
