#pragma once

#include <cstddef>

namespace tavro::ui {

// A list of a search's or a review's items shows this many at first: each
// row is a widget, and a scene of 150,000 matching paragraphs listed whole
// held the window for minutes. The rest are counted below the list.
inline constexpr std::size_t kMostListedAtOnce = 200;

}  // namespace tavro::ui
