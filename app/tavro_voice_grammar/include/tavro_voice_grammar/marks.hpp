#pragma once

#include <optional>
#include <string>
#include <vector>

// The punctuation marks of dictation and the words that name them aloud.
namespace tavro::voice {

enum class Mark {
  comma,
  period,
  question,
  exclamation,
  colon,
  semicolon,
  dash,
  hyphen,
  ellipsis,
  quoteToggle,
  openQuote,
  closeQuote,
  apostrophe,
  openBracket,
  closeBracket,
};

// The text a mark writes.
std::u16string markText(Mark mark);
bool isQuoteOrBracket(Mark mark);
// Sentence punctuation the recogniser adds on its own, dropped when
// automatic punctuation is off.
bool isStrippable(Mark mark);

struct SpokenMark {
  std::vector<std::u16string> words;  // normalised
  Mark mark;
};

// Every spoken name of a mark, longer names first: the first entry that
// matches wins.
const std::vector<SpokenMark>& spokenMarks();

// The mark that the whole list of normalised words names aloud.
std::optional<Mark> markForPhrase(const std::vector<std::u16string>& norms);

}  // namespace tavro::voice
