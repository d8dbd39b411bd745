#pragma once
// The Swedish word tables, each loaded from its embedded .tsv on first use.

#include "text/utf8.h"
#include "text/word_table.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::sv {

// Written abbreviations and symbols with their spoken forms (116 rows).
const WordTable& sv_abbreviations();
// Magnitude words ("miljon", "million" -> "miljon"; 88 rows) and their
// abbreviations ("md" -> "miljard"; 4 rows).
const WordTable& sv_magnitude_words();
const WordTable& sv_magnitude_abbreviations();
// Months by number ("5" -> "maj"; 12 rows), the month names as keys of
// their own, and month abbreviations ("sept" -> "september"; 17 rows).
const WordTable& sv_month_numbers();
const WordTable& sv_month_names();
const WordTable& sv_month_abbreviations();
// Written eras to their canonical form ("f. Kr." -> "f.Kr."; 32 rows), the
// canonical forms spoken ("f.Kr." -> "före Kristus"; 4 rows), and the
// spoken forms as keys of their own.
const WordTable& sv_era_variants();
const WordTable& sv_era_spoken();
const WordTable& sv_era_names();
// The ordinal words of the days 1 to 31 as keys ("första" ... ).
const WordTable& sv_day_ordinals();
// Part-of-day words after a time ("e.m." -> "eftermiddag"; 22 rows) and
// time zones spelt letter by letter ("CET" -> "c e t"; 30 rows).
const WordTable& sv_time_suffixes();
const WordTable& sv_time_zones();
// Service numbers spoken as a whole ("112"; 4 rows), telephone words
// ("tel." -> "telefon"; 24 rows), call phrases (5 rows), IP phrases (2
// rows) and social security phrases (3 rows).
const WordTable& sv_service_numbers();
const WordTable& sv_phone_words();
const WordTable& sv_call_phrases();
const WordTable& sv_ip_phrases();
const WordTable& sv_ssn_phrases();
// Arithmetic signs and their words (8 rows).
const WordTable& sv_operators();
// Measure units and their spoken names: counted with "en" ("km" ->
// "kilometer"; 214 rows, in the order their case-insensitive matches are
// tried) and with "ett" ("kg" -> "kilogram"; 17 rows); each spoken name's
// plural ("timme" -> "timmar"; 148 rows).
const WordTable& sv_units();
const WordTable& sv_neuter_units();
const WordTable& sv_unit_plurals();
// Domain suffixes spoken after "punkt" (".se" -> "punkt s e"; 37 rows),
// domain words spoken whole ("gmail" -> "g mail"; 32 rows) and the names
// of the punctuation in an address ("/" -> "snedstreck"; 20 rows).
const WordTable& sv_domain_suffixes();
const WordTable& sv_domain_words();
const WordTable& sv_punctuation_words();
// Small and capital Greek letters with their names (24 rows each).
const WordTable& sv_greek_lower();
const WordTable& sv_greek_upper();

// Currency keys and their major unit names: common gender ("kr" -> "krona";
// 194 rows) and neuter ("£" -> "pund"; 3 rows); the names' plurals (69
// rows); the minor unit of each key in the singular and the plural (197
// rows each); per-unit suffixes ("/st" -> "per styck"; 54 rows).
const WordTable& sv_currency_symbols();
const WordTable& sv_neuter_currency_symbols();
const WordTable& sv_currency_plurals();
const WordTable& sv_minor_units();
const WordTable& sv_minor_units_plural();
const WordTable& sv_per_unit_suffixes();
// Built from the two symbol tables: each key with its name's plural
// ("kr" -> "kronor"), and each plural name written with no-break spaces
// as a key of its own ("kronor").
const WordTable& sv_currency_symbols_plural();
const WordTable& sv_neuter_currency_symbols_plural();
const WordTable& sv_currency_plural_names();
const WordTable& sv_neuter_currency_plural_names();
// Whether a currency key (a plural name) can start with the character.
bool sv_currency_symbol_start(char32_t c);
bool sv_currency_name_start(char32_t c);

struct SvKeyedRow {
    CodePoints written;
    std::string spoken;
};
// Rows by their first character, each list in table order.
using SvRowsByFirstChar = std::unordered_map<char32_t, std::vector<SvKeyedRow>>;
// Division words before a Roman numeral read as a number (69 rows).
const SvRowsByFirstChar& sv_roman_context_words();
// Names before a Roman numeral read as an ordinal (79 rows).
const SvRowsByFirstChar& sv_regnal_names();

} // namespace tavro::normaliser::sv
