#pragma once

// One visitor made of several lambdas, for std::visit over the voice
// screen's subjects and candidates.
namespace tavro::bloc {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Clang 14 does not deduce an aggregate's template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace tavro::bloc
