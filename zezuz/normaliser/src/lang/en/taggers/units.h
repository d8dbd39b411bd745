#pragma once
// Units after a number: the unit table, unit keys at a position (exactly,
// or case-blind after a capital: Km, KW), unit phrases (km, km/h, km / h,
// /h), their units field and the tests that tell number readers whether a
// unit may follow.

#include "lang/en/tagging_state.h"
#include "lang/en/text_scan.h"
#include "text/word_table.h"

#include <functional>
#include <utility>
#include <vector>

namespace tavro::normaliser::en {

const WordTable& en_unit_table();
// Per entry: (singular, plural), spaces as no-break spaces.
const std::vector<std::pair<std::string, std::string>>& en_unit_forms_table();
const WordTable& en_unit_lowercase_index();

struct UnitRecord {
    bool has_main = false;
    std::uint16_t main = 0;
    bool has_per = false;
    std::uint16_t per = 0;
    bool plural = false;

    std::uint32_t pack() const;
    static UnitRecord unpack(std::uint32_t value);
};

// Calls report (end, entry) for every unit key at pos; an entry may come twice.
void en_walk_units(Chars chars, std::size_t pos, const std::function<void(std::size_t, std::uint16_t)>& report);
// Adds the unit phrases that start at pos, one per end.
void en_match_units(Chars chars, std::size_t pos, bool plural, BestPerEnd<UnitRecord>& out);
void en_write_units_field(std::string& out, const UnitRecord& record);
bool en_unit_follows_decimal(Chars chars, std::size_t pos, bool negative);
bool en_unit_follows_cardinal(Chars chars, std::size_t pos);

} // namespace tavro::normaliser::en
