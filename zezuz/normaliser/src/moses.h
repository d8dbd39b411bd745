#pragma once
// The word joiner: turns the space-separated words of verbalised text back
// into running text (closing marks to the word before, opening ones to the
// word after, contractions, alternating quotes, joined CJK words).

#include <string>
#include <string_view>

namespace tavro::normaliser {

std::string detokenize(std::string_view code, std::string_view text);

} // namespace tavro::normaliser
