#pragma once

#include <cstddef>
#include <optional>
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

// Where a long sentence may be cut after its first clause, so that the first
// piece handed to a voice engine is shorter and its audio starts sooner: the
// end of the first piece and the start of the rest, in code units of the
// sentence; none for a sentence that stays whole. The cut comes after the
// first clause mark (a comma, semicolon, colon or dash, with any closing
// quotes or brackets, then white space; or an ideographic comma, semicolon or
// colon, which need no space) that ends a piece of at least 16 characters
// (and three words, in a text written with spaces). Sentences under 48
// characters, and cuts whose rest would be shorter than that first piece's
// least, stay whole. Only white space lies between the two pieces.
struct ClauseCut {
  std::size_t firstEnd = 0;
  std::size_t restStart = 0;
  bool operator==(const ClauseCut&) const = default;
};
std::optional<ClauseCut> firstClauseCut(std::u16string_view sentence);

// Whether a sentence ends in an abbreviation or an initial ("Dr.", "e.g.",
// "J."), so that the next piece continues it.
bool endsInAbbreviation(std::u16string_view sentence);

// The text without white space at either end.
std::u16string_view trimmedForSpeech(std::u16string_view text);

// The number of pieces of the trimmed text between runs of white space; an
// empty text counts as one word.
std::size_t spokenWordCount(std::u16string_view text);

}  // namespace tavro::audio
