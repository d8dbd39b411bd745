#pragma once
// Readings that compete by score: a lower score wins, a tie keeps the
// earlier reading.

#include "text/word_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::es {

struct EsBestReading {
    std::optional<std::string> text;
    std::int64_t score = 0;

    bool would_take(std::int64_t candidate_score) const { return !text || candidate_score < score; }
    void offer(std::string candidate, std::int64_t candidate_score)
    {
        if (would_take(candidate_score)) {
            text = std::move(candidate);
            score = candidate_score;
        }
    }
};

// Whether text is a key of the table or the spoken form of one of its rows.
bool es_unit_known(const WordTable& table, std::string_view text);

} // namespace tavro::normaliser::es
