#pragma once
// Units, currencies and signs written after a number ("3 km", "12 €",
// "18 h 30", "5km", "25℃") read as the language's words for them: the number
// keeps its own reader, and the sign after it becomes a word. An amount of
// money with cents ("12,50 €") reads its cents after the currency
// ("douze euros cinquante").

#include "language.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser {

class ReadingSink;

struct NumberUnit {
    std::string_view symbol; // never starts with a digit or a space
    std::string_view singular; // after a number below two
    std::string_view plural;
    std::string_view one = {}; // the words of "1" and the unit together ("une heure"), if they differ
    bool money = false;        // cents after a decimal comma are read after it
};

struct NumberUnits {
    std::span<const NumberUnit> units;
    // The words of two digits of cents ("50" is "cinquante"), or none.
    std::optional<std::string> (*cents_words)(std::string_view digits) = nullptr;
    std::int64_t weight = 0;
    // The rest of a word written onto the unit ("km를") stays with it, for
    // languages whose readers start only where a word does.
    bool keeps_word_rest = false;
};

// Whether a reading of number_unit_readings may start at pos: after a
// digit, at a "1" or at a decimal mark. Cheap, for callers to ask first.
bool may_start_unit_reading(std::span<const char32_t> chars, std::size_t pos);

// Each reading of a unit, its cents or "1" and a unit that starts at pos:
// its end, words and weight.
void number_unit_readings(const NumberUnits& units, std::span<const char32_t> chars, std::size_t pos,
                          const std::function<void(std::size_t end, const std::string& words, std::int64_t weight)>& each);

// Proposes name { "…" } for a unit written right after a number or one
// space after it, for "1" and a unit whose "one" is given, and for a money
// unit's cents from the decimal comma on. A unit ends where no ASCII
// letter or digit follows.
class NumberUnitTagger final : public Tagger {
public:
    explicit NumberUnitTagger(const NumberUnits& units) : units_(units) {}

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    void read_with_word_rest(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const;

    NumberUnits units_;
};

} // namespace tavro::normaliser
