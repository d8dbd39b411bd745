#pragma once
// Written dates in six forms: month name first (May 5th, 2024), numbers
// (5/7/2024, 25/12/2024), day then month name (the 5th May), year, month,
// day (2024-05-07), a year alone (1990s, '90s, 753 B.C.) and a quarter or
// half of a year (1Q24). The form number is also the form filter's value.

#include "lang/en/taggers/date_readers.h"
#include "lang/en/tagging_state.h"
#include "language.h"

#include <tuple>

namespace tavro::normaliser::en {

enum class DateShape : std::uint8_t {
    month_day_year = 0,
    day_month_year = 1,
    numeric_month_first = 2,
    numeric_day_first = 3,
    year_month_day = 4,
    year_alone = 5,
    quarter_or_half = 6,
};

// What render needs to write a reading's fields without reading the digits again.
struct DateReading {
    std::uint8_t month = 0; // 1-12, 0: none
    YearReference year;
    DateShape shape = DateShape::year_alone;
    std::uint8_t quarter_ordinal = 0; // 0-3: first to fourth
    bool quarter = false;             // else half
    std::uint8_t day = 0;             // 0: none in the month-name shapes

    template <class Self>
    static auto members(Self& r)
    {
        return std::tie(r.month, r.year.start, r.year.end, r.year.separator, r.year.kind, r.shape, r.quarter_ordinal,
                        r.quarter, r.day);
    }
    void pack(std::uint32_t* values) const;
    static DateReading unpack(const std::uint32_t* values);
};

struct DateFound {
    std::uint8_t form;
    DateReading reading;
};

// Every reading at pos whose end passes end_ok, one per end (all cost 0),
// the forms the form filter allows; texts hold the fields only.
void en_date_candidates(Chars chars, std::size_t pos, const Accept& end_ok, BestPerEnd<DateFound>& out);
std::string en_date_fields(Chars chars, const DateReading& reading);

} // namespace tavro::normaliser::en
