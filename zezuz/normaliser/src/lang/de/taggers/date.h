#pragma once
// German dates: numeric (3.4.2020, 03.04.), with a written or shortened
// month (3. April 2020, 3. Apr. 2020, 3.april), bare years (1984) and ISO
// dates (2020-04-03, 2020-04).

#include "lang/de/tagger_set.h"

#include <string>

namespace tavro::normaliser::de {

enum class DeYearReading { none, whole, split, hundred };

struct DeYearClass {
    DeYearReading reading = DeYearReading::none;
    std::int64_t weight = 0;
};

DeYearClass de_classify_year(Text text, std::size_t pos);
std::string de_year_words(Text text, std::size_t pos, DeYearReading reading);

} // namespace tavro::normaliser::de
