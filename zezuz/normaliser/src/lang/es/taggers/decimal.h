#pragma once
// Numbers with a decimal comma (3,14; 1.000,25; 3, 5) and whole numbers of
// up to six digits before a quantity word (21 millones), shared by the
// decimal, measure and money readers.

#include "lang/es/taggers/reader.h"
#include "text/word_table.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::es {

struct EsDecimalReading {
    bool has_fraction = false;
    std::size_t fraction_end = 0;
    std::size_t end = 0;
    std::int64_t weight = 0;
    std::size_t integer_end = 0; // the comma's position with a fraction
    const WordTableEntry* quantity = nullptr;
};

using EsDecimalReadings = std::shared_ptr<const std::vector<EsDecimalReading>>;

// The readings whose integer part begins at start (an ASCII digit), found
// once per position of the thread's current text and shared from then on.
EsDecimalReadings es_decimal_readings(Chars chars, std::size_t start);

// integer_part, fractional_part and quantity fields of a reading.
std::string es_decimal_fields(const EsDecimalReading& reading, Chars chars, std::size_t start);

struct EsFractionWords {
    std::string words;
    std::int64_t adjustment = 0;
};
// The words of the digits after the comma, read in ones, pairs or threes.
std::optional<EsFractionWords> es_fraction_words(std::string_view digits);

} // namespace tavro::normaliser::es
