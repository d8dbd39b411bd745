#pragma once
// The clock times found while a text was proposed, kept per thread so that
// the chosen ones are written without reading them again.

#include <cstddef>
#include <optional>
#include <string>

namespace tavro::normaliser::hu {

// Empties the thread's memo: a new text starts.
void start_time_memo();
// The token text of the first time reading found from start to end while
// the text was proposed; none when there is none.
std::optional<std::string> time_memo_text(std::size_t start, std::size_t end);

} // namespace tavro::normaliser::hu
