#pragma once

// One visitor made of several lambdas, for std::visit over the voice
// screen's subjects and candidates.
namespace tavro::bloc {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace tavro::bloc
