#pragma once

#include <tavro_voice_grammar/config.hpp>
#include <tavro_voice_grammar/state.hpp>

#include <string>
#include <string_view>
#include <vector>

// Decides what one final utterance means: a command after the prefix (or a
// near miss, or an unmatched request), a shortcut command, or dictated text.
namespace tavro::voice {

GrammarResult parseUtterance(std::u16string_view utterance, const GrammarConfig& config, const TextContext& context,
                             const GrammarState& state);

// A screenplay scene heading from spoken words: "interior kitchen night"
// gives "INT. KITCHEN – NIGHT".
std::u16string sceneHeadingText(const std::vector<std::u16string>& words);

// Levenshtein distance over UTF-16 code units.
int editDistance(std::u16string_view a, std::u16string_view b);

}  // namespace tavro::voice
