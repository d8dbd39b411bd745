#pragma once
// The Korean language object: one KoreanTagger, a driver over a table of
// thirteen rows (one per written form), profile 7, no span matcher, and
// the Korean token and sentence verbalisers.

#include "lang/ko/graph_utils.h"
#include "lang/ko/taggers/taggers.h"
#include "language.h"

#include <array>
#include <cstdint>

namespace tavro::normaliser::ko {

enum class KoRowKind : std::uint8_t { Push, List, Word };
// Plain adds nothing; Signed puts a sign at the start behind the others;
// SignedSplit also a doubtful reading that starts at a 2 between digits;
// Shifted favours later starts and puts doubtful readings behind.
enum class KoCostRule : std::uint8_t { Plain, Signed, SignedSplit, Shifted };

struct KoTaggerRow {
    KoRowKind kind;
    void (*push)(Chars text, std::size_t start, KoPush& push); // Push rows
    KoList (*list)(Chars text, std::size_t start);              // List rows
    std::string_view class_name;
    std::int64_t weight;
    KoCostRule rule;
};

inline constexpr std::size_t ko_row_count = 13;
// The row of fractions, whose mask bit is the fraction-start flag.
inline constexpr std::size_t ko_fraction_row = 3;
const std::array<KoTaggerRow, ko_row_count>& ko_tagger_table();

// The tie value of a candidate of row `row` from start to end, computed in
// 64 bits and held within the 32 bits of a rank.
std::int32_t ko_candidate_cost(Chars text, std::size_t start, std::size_t end, std::size_t row, bool doubtful);
// Bit i set: row i may start at position.
std::uint16_t ko_position_mask(Chars text, std::size_t position);
// The run of letters from position (up to whitespace, NBSP or a digit):
// its end, and whether it holds a "." before an ASCII letter, which lets a
// plain word end anywhere in it (an address, a file name).
KoWordRun ko_word_run_at(Chars text, std::size_t position);

class KoreanTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const Language& ko_language();
std::optional<std::string> ko_verbalize_token(const FieldList& fields);
std::optional<std::string> ko_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::ko
