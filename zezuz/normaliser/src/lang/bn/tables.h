#pragma once
// Bengali word tables, each read once from its embedded text and then shared
// read-only by every thread.

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::bn {

struct BnPair {
    std::string written;
    std::string spoken;
};

using BnWordMap = std::unordered_map<std::string, std::string>;

// The words of 0 to 99, by value.
std::span<const std::string> bn_number_words();
// Whole spans spoken with fixed words: titles, units, era marks, signs.
const BnWordMap& bn_whitelist_words();
// The written whitelist forms by their first character.
const std::unordered_map<char32_t, std::vector<std::string>>& bn_whitelist_index();
// Fractions read as words ("1/2", "½"), in table order.
std::span<const BnPair> bn_fraction_words();
const BnWordMap& bn_ordinal_words();
const BnWordMap& bn_day_ordinal_words();
// Classifiers written after a number ("টা", "জন").
std::span<const std::string> bn_classifier_words();
// Scale words written after a number ("হাজার", "লাখ").
std::span<const std::string> bn_scale_words();

struct BnVulgarFraction {
    std::string character;
    std::string numerator;
    std::string denominator;
};
// The vulgar fraction characters; the first 13 read alone, all of them after
// a whole number.
std::span<const BnVulgarFraction> bn_vulgar_fractions();

// Clock hours 0-24 (one or two digits), minutes 01-59 and seconds 00-59,
// in ASCII and Bengali digits.
const BnWordMap& bn_time_hours();
const BnWordMap& bn_time_minutes();
const BnWordMap& bn_time_seconds();
// Time zone abbreviations in the order they are tried.
std::span<const BnPair> bn_time_zones();

// Written currency forms with their spoken major unit, in the order tried.
std::span<const BnPair> bn_currencies();
// The spoken minor unit of a spoken major unit.
const BnWordMap& bn_minor_units();
// Units written after "/" with their spoken "per" phrase, in the order tried.
std::span<const BnPair> bn_per_unit_words();

// Measure units with their spoken names, in table order.
std::span<const BnPair> bn_units();

// The months in calendar order; abbreviations with their month, in table
// order; days 1-31 and months 1-12 written in digits, with their words.
std::span<const std::string> bn_month_names();
std::span<const BnPair> bn_month_abbreviations();
const BnWordMap& bn_day_words();
const BnWordMap& bn_month_numbers();
// Era forms with their spoken era, in table order.
std::span<const BnPair> bn_era_words();
// Two-digit decades ("৯০") and the endings of four-digit ones ("90"),
// spoken as the decade's name.
const BnWordMap& bn_decade_words();
const BnWordMap& bn_decade_endings();

// Latin letters by name (both cases), and the signs an address or a code
// is read with.
const std::unordered_map<char32_t, std::string>& bn_letter_names();
const std::unordered_map<char32_t, std::string>& bn_symbol_words();
const std::unordered_map<char32_t, std::string>& bn_serial_symbols();
// Power endings ("^2") with their spoken ending, in the order tried.
std::span<const BnPair> bn_serial_powers();
// Domain endings Bengali knows beside the shared ones.
std::span<const std::string> bn_domain_endings();
// Spoken web address prefixes by their protocol key ("httpswww").
const BnWordMap& bn_protocol_words();

// Roman ordinals with a Bengali ending ("IVর্থ"), and the words that call
// for a Roman numeral beside them, in the order tried.
const BnWordMap& bn_roman_ordinals();
std::span<const std::string> bn_roman_context_words();

} // namespace tavro::normaliser::bn
