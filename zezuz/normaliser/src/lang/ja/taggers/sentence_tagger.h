#pragma once
// The Japanese sentence tagger. Japanese writes no spaces between words, so
// the tagger does not offer spans position by position: asked at the start
// of a sentence, it segments and classifies the whole sentence with a
// cheapest-path walk of its own and offers the lattice one candidate that
// covers it all and holds every token.

#include "lang/common/span_matcher.h"
#include "lang/ja/chars.h"
#include "language.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavro::normaliser {
class ReadingSink;
}

namespace tavro::normaliser::ja {

// Costs of the classes' readings (lower wins).
inline constexpr std::int64_t ja_w_date = 1100000;
inline constexpr std::int64_t ja_w_fraction = 1000000;
inline constexpr std::int64_t ja_w_time = 1100000;
inline constexpr std::int64_t ja_w_whitelist = 1100000;
inline constexpr std::int64_t ja_w_cardinal = 1100000;
// Just below a number, a mark and a number (1100000 + 1000000 + 1100000).
inline constexpr std::int64_t ja_w_decimal = 3050000;
inline constexpr std::int64_t ja_w_ordinal = 1100000;
inline constexpr std::int64_t ja_w_punct = 1000000;
// A unit after a number: below the plain words its letters would be.
inline constexpr std::int64_t ja_w_unit = 1000000;
// A hundred times a class, so that any other reading of a character wins.
inline constexpr std::int64_t ja_w_word = 100000000;

class JaSentenceTagger final : public Tagger {
public:
    JaSentenceTagger();

    // Only at position 0: one candidate for the whole sentence, or none.
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;

    bool is_punctuation(char32_t c) const
    {
        return c < 128 ? ascii_punct_[c] : char_set_contains(punct_set_, c);
    }
    // A character at which no reading but a plain word can start.
    bool is_plain(char32_t c) const { return c < 0x10000 && ((plain_chars_[c >> 6] >> (c & 63)) & 1) != 0; }

private:
    CharSet punct_set_;
    std::array<bool, 128> ascii_punct_{};
    std::vector<std::uint64_t> plain_chars_;
};

std::unique_ptr<const JaSentenceTagger> ja_tagger_new();

// A class of readings: reports every reading that starts at p to the sink,
// each as (end, weight, kind) with the token text it builds when asked.
using JaClassReader = void (*)(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);

// The classes in the order they are tried at a position; the class number
// is the index, which also ranks equal paths (lower first).
void ja_date_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
// Whether text[start, end) is a month and day with a slash after a word
// that takes a date (締め切りは6/30) or before まで where it can be no
// fraction (6/30まで), which the date reader reads.
bool ja_month_and_day_after_date_word(Chars chars, std::size_t start, std::size_t end);
void ja_fraction_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
void ja_time_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
void ja_whitelist_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
void ja_cardinal_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
void ja_decimal_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
void ja_ordinal_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
void ja_punctuation_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
void ja_word_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
void ja_unit_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);

inline constexpr std::array<JaClassReader, 10> ja_classes{
    ja_date_read,    ja_fraction_read, ja_time_read,        ja_whitelist_read, ja_cardinal_read,
    ja_decimal_read, ja_ordinal_read,  ja_punctuation_read, ja_word_read,      ja_unit_read,
};
inline constexpr std::uint8_t ja_word_class = 8;

// The end of the run of punctuation that starts at p (p when none does);
// the run is offered as one mark at every end in it.
std::size_t ja_punctuation_run_end(const JaSentenceTagger& tagger, Chars chars, std::size_t p);
// The readings of the punctuation class but the run's: markup tags and the
// range marks 〜 and から.
void ja_punctuation_marks_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink);
inline constexpr std::uint8_t ja_punctuation_class = 7;

// Where a date may start: digits, spaces and opening brackets before a
// weekday, 上, 中, 下 and the first characters of the eras.
bool ja_date_start_char(char32_t c);

// The whole-sentence walk: pushes at most one candidate that covers chars.
void tokenize_and_classify(const JaSentenceTagger& tagger, Chars chars, std::vector<SpanCandidate>& out);

} // namespace tavro::normaliser::ja
