#pragma once
// The punctuation pass after the word joiner: the spaces around each ASCII
// punctuation mark follow the original text.

#include <string>
#include <string_view>

namespace tavro::normaliser {

std::string punct_restore(std::string_view original, std::string_view normalised);

} // namespace tavro::normaliser
