#pragma once

#include <tavro/services/tesseline_live.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The relay credits left, for the views; reread after every request that
// spent some.
namespace tavro::bloc {

struct CreditsState {
  std::optional<long long> balance;
  std::vector<std::string> packs;  // always empty here
  std::optional<std::string> message;

  // The balance in decimal, or an en dash while unknown.
  std::string balanceLabel() const { return balance ? std::to_string(*balance) : "\u2013"; }
  CreditsState copyWith(std::optional<std::function<std::optional<long long>()>> newBalance,
                        std::optional<std::function<std::optional<std::string>()>> newMessage = std::nullopt,
                        std::optional<std::vector<std::string>> newPacks = std::nullopt) const;
  bool operator==(const CreditsState&) const = default;
};

class CreditsCubit final : public platform::Cubit<CreditsState> {
 public:
  explicit CreditsCubit(services::LiveCreditsRepository& repository)
      : platform::Cubit<CreditsState>(CreditsState{}), repository_(repository) {}

  platform::Task<void> refresh();
  platform::Task<void> spent();
  void messageShown();

 private:
  services::LiveCreditsRepository& repository_;
};

}  // namespace tavro::bloc
