#pragma once
// Indonesian money: where a quantity starts, the amounts a currency sign or
// code stands before or after ("Rp5.000", "5.000 IDR", "$12.50",
// "~Rp 5 jt", "Rp50.000/jam"), and ranges of two amounts.

#include "lang/id/readings.h"

#include <string_view>

namespace tavro::normaliser::id {

// A digit, or a currency key and then a digit (one space between them at
// most), after at most one sign mark.
bool id_text_is_quantity_start(std::string_view text);

void id_read_money(std::string_view span, IdEmitter& out);
// The span at its first "-" and at its first "–", each side with its own
// currency ("Rp5.000 - Rp10.000").
void id_read_money_ranges(std::string_view span, IdEmitter& out);

} // namespace tavro::normaliser::id
