#pragma once

#include "tavro_platform/state/state_holder.hpp"

// A state holder driven by its own methods, each of which calls emit().
namespace tavro::platform {

template <typename State>
class Cubit : public StateHolder<State> {
 public:
  using StateHolder<State>::StateHolder;
};

}  // namespace tavro::platform
