#pragma once
// How the Dutch readers report one span's readings: every reading goes to
// a ReadingSink with the span's end, a weight from its penalty and the
// rank of its family, and its token text is built only when that reading
// is rendered. A span read after a "~" or "±" carries the prefix word,
// which lowers every weight by 2,000,000 and stands as a token of its own
// before the reading.

#include "lang/common/numbers.h"
#include "lang/common/reading_sink.h"
#include "lang/nl/fields.h"
#include "lang/nl/reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nl {

// The families by rank; the lattice compares ranks only after weights.
enum NlRank : std::int32_t {
    rank_abbreviation = 0,
    rank_lexical = 1000,
    rank_clock = 2000,
    rank_date = 3000,
    rank_electronic = 4000,
    rank_telephone = 5000,
    rank_money = 6000,
    rank_measure = 7000,
    rank_fraction = 8000,
    rank_decimal = 9000,
    rank_ordinal = 10000,
    rank_number = 11000,
    rank_serial = 12000,
    rank_verbatim = 13000,
};

// The penalty of a span kept as written.
inline constexpr double verbatim_penalty = 100.0;
// What a prefix word takes off every reading of the span after the sign.
inline constexpr double prefix_offset = -2.0;

class SpanEmitter {
public:
    SpanEmitter(ReadingSink& sink, std::size_t end, std::optional<std::string_view> prefix)
        : sink_(sink), end_(end), prefix_(prefix)
    {
    }

    // A reading whose token text build() writes.
    template <class Build>
    void token(double penalty, std::int32_t rank, Build&& build)
    {
        const double offset = prefix_ ? prefix_offset : 0.0;
        sink_.emit(end_, weight_from_cost(penalty + offset), rank,
                   [&] { return nl_prefixed_tokens(prefix_, build()); });
    }
    // A reading of spoken words that build() writes.
    template <class Build>
    void words(double penalty, std::int32_t rank, Build&& build)
    {
        token(penalty, rank, [&] { return nl_name_field(build()); });
    }
    // Readings already spoken, each with added to its penalty.
    void readings(const Readings& readings, double added, std::int32_t rank)
    {
        for (const Reading& r : readings)
            words(r.penalty + added, rank, [&] { return r.text; });
    }
    // The span as written (no whitespace in it).
    void verbatim(std::string_view written)
    {
        words(verbatim_penalty, rank_verbatim, [&] { return std::string(written); });
    }

    bool done() const { return sink_.done(); }

private:
    ReadingSink& sink_;
    std::size_t end_;
    std::optional<std::string_view> prefix_;
};

} // namespace tavro::normaliser::nl
