#pragma once
// The machinery every German tagger shares: the tagger interface, and the
// tagger set that runs the twelve taggers at a position, ranks their spans
// and later asks the proposing tagger again, through a reading sink, for the
// token text of a chosen span.

#include "lang/common/reading_sink.h"
#include "language.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::de {

using Text = std::span<const char32_t>;

// One German tagger: stateless, deterministic, so that rendering reproduces
// exactly the spans proposed.
class DeTagger {
public:
    virtual ~DeTagger() = default;
    virtual bool can_start(char32_t c) const = 0;
    virtual void tag(Text text, std::size_t pos, ReadingSink& sink) const = 0;
};

struct DeTaggerEntry {
    const DeTagger* tagger;
    bool hyphen_penalty;
    bool inside_words;
};

inline constexpr std::size_t de_tagger_count = 12;
inline constexpr std::int64_t de_hyphen_penalty = 1'000'000'000;

// An ASCII letter, or above ASCII a character with the Alphabetic property.
bool de_is_letter(char32_t c);
// Whether the text at `at` begins with word.
bool de_text_has(Text text, std::size_t at, std::u32string_view word);
// Appends text[start, end) as UTF-8: tokens copy written text unchanged.
void de_append_text(Text text, std::size_t start, std::size_t end, std::string& out);
// An ASCII letter or digit, or a character with the Alphabetic property or of
// a numeric category.
bool de_is_alphanumeric(char32_t c);
// False exactly between two alphanumeric characters neither of which is an
// ASCII digit.
bool de_is_split_point(Text text, std::size_t pos);

// The rank of a span: end × 10,000, then the hyphen penalty, then the
// entry's index × 1,000, each step saturating at 32 bits.
std::int32_t de_rank(std::uint32_t end, std::int64_t penalty, std::size_t index);
// The entry a rank was given for, when the rank can still tell.
std::optional<std::size_t> de_entry_of_rank(std::uint32_t end, std::int32_t rank);

// Whether a span of another tagger, reaching past the whitespace after its
// start, ended at pos in the text being tagged on this thread.
bool de_span_ended_at(std::size_t pos);

class DeTaggerSet final : public Tagger {
public:
    explicit DeTaggerSet(const std::array<DeTaggerEntry, de_tagger_count>& entries);

    void propose(Text text, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Text text, std::size_t start, SpanCandidate& candidate) const override;

    std::uint16_t mask(char32_t ascii) const { return masks_[ascii]; }

private:
    std::array<DeTaggerEntry, de_tagger_count> entries_;
    std::array<std::uint16_t, 128> masks_{};
};

} // namespace tavro::normaliser::de
