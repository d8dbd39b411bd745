#pragma once
// The span reader's own stages, each appending its readings of one span.

#include "lang/fi/span_reader.h"

#include <string_view>

namespace tavro::normaliser::fi {

// Rulers, chapters and centuries with Roman numerals ("Kaarle XII").
void fi_read_roman(std::string_view span, FiReadings& out);
// "3.", "1:st", "21-nd".
void fi_read_written_ordinals(std::string_view span, FiReadings& out);
// "3. kerros", "1:een".
void fi_read_context_ordinals(std::string_view span, FiReadings& out);
// "2020-05-17" as a date token.
void fi_read_iso_date(std::string_view span, FiReadings& out);
// "5 € - 10 €": two money amounts apart by a dash.
void fi_read_money_ranges(std::string_view span, FiReadings& out);
// "5-10 kg", "-3 °C", "2,5 km".
void fi_read_measure_span(std::string_view span, FiReadings& out);
// "5 %", "2,5 ‰".
void fi_read_percent(std::string_view span, FiReadings& out);
// Clock times, "9 a.m." and time ranges.
void fi_read_clock(std::string_view span, FiReadings& out);
// Telephone numbers read digit by digit.
void fi_read_telephone(std::string_view span, FiReadings& out);
// "CO2", "AB-7-CD".
void fi_read_letter_codes(std::string_view span, FiReadings& out);
// "x^2".
void fi_read_variable_power(std::string_view span, FiReadings& out);
// "2+2", "3:2": one operator between two numbers.
void fi_read_expressions(std::string_view span, FiReadings& out);

} // namespace tavro::normaliser::fi
