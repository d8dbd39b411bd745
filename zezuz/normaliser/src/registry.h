#pragma once
// The languages the normaliser serves, by two-letter code: one row a code of
// TN_LANGUAGE_SLOTS (CMakeLists.txt), in that order.

#include "language.h"
#include "language_slot_count.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tavro::normaliser {

// The codes in slot order.
const std::array<std::string_view, language_slot_count>& language_codes();

// The slot of a code: exactly two bytes, compared byte for byte.
std::optional<std::size_t> language_slot(std::string_view code);

using LanguageAccessor = const Language& (*)();

// One language of the table: its code, the segmentation profile and word
// joining its placeholder has, and its own build-once accessor (none until
// the build leaves the language out).
struct LanguageRow {
    std::string_view code;
    std::uint8_t profile;
    bool joins_words; // empty word separator
    LanguageAccessor accessor;
};

// The language of a code among rows, through the row's accessor; none when
// no row has the code or its row has no accessor.
const Language* language_in_rows(std::span<const LanguageRow> rows, std::string_view code);

// The language's object, built on first use and shared; none for a code that
// is not one of the 43. A code without its own object yet gets a language
// without taggers, which leaves every sentence as written.
const Language* language_for_code(std::string_view code);

} // namespace tavro::normaliser
