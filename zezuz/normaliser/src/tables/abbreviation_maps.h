#pragma once
// Abbreviations, signs and unit symbols some languages read through a fixed
// map from the written form to its spoken words. Each map is built on first
// use; look it up with look_up (exact bytes: "µm" with the micro sign and
// "μm" with the Greek mu are two keys).

#include "tables/text_tables.h"

#include <span>

namespace tavro::normaliser {

const TextMap& cs_abbreviation_map(); // Czech, 52 forms
const TextMap& fi_abbreviation_map(); // Finnish, 36 forms
const TextMap& nb_abbreviation_map(); // Norwegian Bokmål, 44 forms
const TextMap& nl_abbreviation_map(); // Dutch, 56 forms
const TextMap& nl_unit_map();         // Dutch unit symbols, 72 forms
std::span<const TextPair> nl_unit_rows(); // the same in list order, which the Dutch readers search

} // namespace tavro::normaliser
