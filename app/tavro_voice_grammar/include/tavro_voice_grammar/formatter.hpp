#pragma once

#include <tavro_voice_grammar/lexer.hpp>

#include <set>
#include <string>
#include <vector>

// Turns the tokens of one dictated utterance into the text for the caret:
// spoken and recognised punctuation reconciled, spacing and capitals fitted
// to the text before the caret, quotations carried across utterances.
namespace tavro::voice {

struct Formatted {
  std::u16string text;
  int replaceCount = 0;  // characters right before the caret that the text replaces
  bool quoteOpen = false;
  bool operator==(const Formatted&) const = default;
};

Formatted formatTokens(const std::vector<Tok>& tokens, bool automaticPunctuation,
                       const std::set<std::u16string>& knownNames, std::u16string_view preceding, bool quoteOpen,
                       const std::vector<std::u16string>& verbatimWords);

}  // namespace tavro::voice
