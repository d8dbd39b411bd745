#pragma once
// What a Danish reader gives: spoken words with a weight offset (a cost the
// candidate core adds to its class weight; lower wins).

#include <string>
#include <vector>

namespace tavro::normaliser::da {

struct WeightedWords {
    std::string words;
    double weight = 0;

    bool operator==(const WeightedWords&) const = default;
};

using WeightedList = std::vector<WeightedWords>;

} // namespace tavro::normaliser::da
