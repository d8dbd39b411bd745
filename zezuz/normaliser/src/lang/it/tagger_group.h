#pragma once
// The one Italian tagger: eight readers run in a fixed order at every
// position that is not whitespace. A number reader's reading that cuts a
// run of digits in two carries a large rank, so that any reading that does
// not cut it wins a tie.

#include "lang/common/reading_sink.h"
#include "lang/common/tagger_group.h"

#include <array>
#include <memory>

namespace tavro::normaliser::it {

inline constexpr std::size_t it_member_count = 8;
inline constexpr std::int32_t it_digit_cut_rank = 100000;
inline constexpr std::int64_t it_number_weight = 1100000;
inline constexpr std::int64_t it_word_weight = 100000000;

// A reader reports its readings through a sink: bare spans while
// proposing, the text of one chosen reading while rendering.
class ItReader : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const final;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const final;

protected:
    virtual void read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const = 0;
};

// Whether a reading ending at end cuts a run of ASCII digits.
bool it_cuts_digits(std::span<const char32_t> chars, std::size_t end);

// A number reader whose readings that cut a digit run rank behind.
class ItDigitCut final : public Tagger {
public:
    explicit ItDigitCut(const Tagger& inner) : inner_(inner) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    const Tagger& inner_;
};

class ItTaggerGroup final : public TaggerGroup {
public:
    // Whitelist, time, cardinal, decimal, money, electronic, measure, word.
    explicit ItTaggerGroup(const std::array<const Tagger*, it_member_count>& members);
    // At position 0 the thread's tables are made for the new text, also when
    // the text starts with whitespace; nothing starts at whitespace.
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

// The first position at or after i that holds no ASCII digit, whitespace,
// "," or "."; found once per text, so that readers that look past a run of
// numbers stay linear on long runs of digit groups.
std::size_t it_number_run_end(std::span<const char32_t> chars, std::size_t i);
void it_refill_number_runs(std::span<const char32_t> chars);

} // namespace tavro::normaliser::it
