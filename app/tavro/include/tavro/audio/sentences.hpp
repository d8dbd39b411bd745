#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Cutting text into the sentences that are spoken one at a time. Reading
// aloud makes one take per sentence, and the read-aloud holder uses the
// same cuts to find the spoken sentence in the document.
namespace tavro::audio {

// A sentence of a text: start and end (exclusive) in UTF-16 code units; the
// text between them never begins or ends with white space.
struct SpokenSentence {
  std::size_t start = 0;
  std::size_t end = 0;
  std::u16string text;
  bool operator==(const SpokenSentence&) const = default;
};

// The sentences in text order; none for a text of white space only. A full
// stop between two digits ("3.50") never ends a sentence.
std::vector<SpokenSentence> splitSentences(std::u16string_view text);

// Whether a sentence ends in an abbreviation or an initial ("Dr.", "e.g.",
// "J."), so that the next piece continues it.
bool endsInAbbreviation(std::u16string_view sentence);

// The text without white space at either end.
std::u16string_view trimmedForSpeech(std::u16string_view text);

// The number of pieces of the trimmed text between runs of white space; an
// empty text counts as one word.
std::size_t spokenWordCount(std::u16string_view text);

}  // namespace tavro::audio
