#pragma once
// Small English word tables, each built once on first use and shared by the
// taggers and verbalisers that read them.

#include "text/word_table.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::en {

// Ordinal endings: written = ordinal, spoken = the cardinal ending.
const WordTable& en_ordinal_word_table();
const WordTable& en_twelfth_table();
// Phrases that announce a card number, each ending in a space.
const WordTable& en_card_phrase_table();
// The known words of addresses as written (vuv) and spoken (VUV).
const WordTable& en_address_word_table();
// The same words keyed by their spoken form, each spoken as its key.
const WordTable& en_address_word_keys();
// Domain endings (.com → dot com).
const WordTable& en_domain_suffix_table();
// Symbols of electronic addresses as the verbaliser speaks them.
const WordTable& en_electronic_symbol_table();
// Per-unit endings of prices (/hr → per hour); the money verbaliser accepts
// their spoken forms after "per".
const WordTable& en_per_unit_table();

// The ordinal words of cardinal words: twenty one → twenty first,
// twelve → twelfth, ninety → ninetieth, eleven → eleventh.
std::string en_ordinal_word(std::string_view cardinal_words);

} // namespace tavro::normaliser::en
