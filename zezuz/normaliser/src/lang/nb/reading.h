#pragma once
// One spoken form of a written form, as the Norwegian readers list them: the
// words with ordinary spaces and a penalty the tagger adds to the reading's
// cost (lower is better). Readers list every reading in a fixed order and
// never choose; the order matters, since rendering takes the first reading
// of the chosen cost.

#include <string>
#include <vector>

namespace tavro::normaliser::nb {

struct Reading {
    std::string text;
    double penalty = 0.0;
};

using Readings = std::vector<Reading>;
using Texts = std::vector<std::string>;

} // namespace tavro::normaliser::nb
