/*
 * Builds ordinal words from cardinal words and a spoken ending, then picks among them by weight.
 * fr_verbalize_ordinal reads the two fields, fr_ordinal_readings lists the wordings and
 * fr_lowest_reading chooses. The last two keep no state and know nothing of fields, so the
 * fraction verbaliser uses them too.
 */
#include "lang/fr/verbalize/fields.h"
#include "lang/fr/verbalize/verbalizers.h"
#include "lang/fr/word_tables.h"

namespace tavro::normaliser::fr {
namespace {

// "un" said with an ending of the first rank ("premier", "première").
constexpr std::int64_t first_rank_weight = -100;

} // namespace

std::vector<FrReading> fr_ordinal_readings(std::string_view words, std::string_view ending)
{
    std::vector<FrReading> readings;
    for (const WordTableEntry& row : fr_ordinal_irregulars().entries) {
        if (!words.ends_with(row.written))
            continue;
        const std::string_view before = words.substr(0, words.size() - row.written.size());
        // A key counts only as a whole word: "vingt-quatre" does not end in
        // the word "quatre".
        if (!before.empty() && !(before.size() > 1 && before.back() == ' '))
            continue;
        readings.push_back({std::string(before) + row.spoken, 0});
    }
    if (!readings.empty()) {
        // Irregular words are stored complete for "ième", so the plural only adds a letter;
        // another ending gives no reading.
        if (ending == "ième")
            return readings;
        if (ending == "ièmes") {
            for (FrReading& reading : readings)
                reading.text += 's';
            return readings;
        }
        return {};
    }
    // With no irregular match and an empty ending nothing can be built, so the list stays empty.
    if (ending.empty())
        return readings;
    readings.push_back({std::string(words) + std::string(ending), 0});
    // Here "un" with "ier" gives "unier" at 0 and "premier" at -100, so the lowest weight picks
    // "premier".
    if (words == "un")
        readings.push_back({"prem" + std::string(ending), first_rank_weight});
    return readings;
}

std::optional<std::string> fr_lowest_reading(const std::vector<FrReading>& readings)
{
    // An empty list leaves the pointer null and yields no text.
    const FrReading* lowest = nullptr;
    for (const FrReading& reading : readings)
        if (lowest == nullptr || reading.weight < lowest->weight)
            lowest = &reading;
    return lowest != nullptr ? std::optional(lowest->text) : std::nullopt;
}

std::optional<std::string> fr_verbalize_ordinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto words = next_string_or_empty_field(cursor, "integer");
    const auto ending = next_string_or_empty_field(cursor, "morphosyntactic_features");
    if (!words || !ending || !fr_fields_done(cursor))
        return std::nullopt;
    return fr_lowest_reading(fr_ordinal_readings(*words, *ending));
}

} // namespace tavro::normaliser::fr
