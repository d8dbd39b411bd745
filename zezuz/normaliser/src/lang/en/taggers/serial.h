#pragma once
// Codes that mix letters, digits and symbols (B-52, A1, 12/34, x^2) as one
// name item holding the spoken form: letters as written, digit runs as
// number words, symbols by name.

#include "lang/en/text_scan.h"
#include "language.h"

#include <optional>
#include <string>

namespace tavro::normaliser::en {

inline constexpr std::int64_t serial_base_weight = 1120000;

struct SerialReading {
    std::string value;
    std::int64_t weight;
};

// The whole text as a serial, with its spoken value when write is set.
std::optional<std::string> en_serial_spell(Chars chars, bool write);
// The serial reading of the whole text; empty value in propose mode.
std::optional<SerialReading> en_serial_read(Chars chars);

} // namespace tavro::normaliser::en
