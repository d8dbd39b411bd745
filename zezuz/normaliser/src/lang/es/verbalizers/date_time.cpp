/*
 * Turns the fields of a date or a time into one spoken Spanish phrase, or none when their order
 * and keys fit no known shape. Fields are matched by position and key, and whatever follows the
 * matched ones must be preserve_order fields. The date side offers its phrases to an
 * EsBestReading, where offer_year lets a year with its own connector beat the plain "de" form. The
 * time side builds a single string and counts the fields it has used, so that zone and leftovers
 * are checked from the right index.
 */
#include "lang/es/number_forms.h"
#include "lang/es/tables.h"
#include "lang/es/verbalizers/best_reading.h"
#include "lang/es/verbalizers/classes.h"
#include "lang/es/verbalizers/field_reading.h"

namespace tavro::normaliser::es {
namespace {

// False past the end, where es_only_preserve_order_from is true; a date that begins with its month
// tests both, to demand at least one such field.
bool is_preserve_order(const FieldList& fields, std::size_t index)
{
    return index < fields.size() && fields[index].kind == TokenField::Kind::preserve_order;
}

bool has_key(const WordTable& table, std::string_view key)
{
    WordLookup lookup = word_table_get(table, key);
    return lookup.next() != nullptr;
}

// A year that already begins with its connector keeps it; any other is
// joined by "de".
void offer_year(EsBestReading& best, const std::string& head, std::string_view year)
{
    // The size test asks for at least one character after the connector and its space, so a bare
    // connector is not split.
    for (const std::string_view connector : es_year_connectors)
        if (year.size() > connector.size() + 1 && year.starts_with(connector) && year[connector.size()] == ' ') {
            // The score of -1000 makes this form win over the "de" form, which is still offered
            // below with 0.
            best.offer(head + " " + std::string(connector) + " " + std::string(year.substr(connector.size() + 1)),
                       -1000);
            break;
        }
    best.offer(head + " de " + std::string(year), 0);
}

// Minutes without a row in the table are said as they came, so this never fails.
std::string minute_words(std::string_view minutes)
{
    WordLookup lookup = word_table_get(es_minute_names(), minutes);
    if (const WordTableEntry* entry = lookup.next())
        return entry->spoken;
    return std::string(minutes);
}

// The hours are compared in their spoken form ("doce"). No result means that hour and suffix do
// not go together, and es_verbalize_time then gives up the whole time rather than drop the suffix.
std::optional<std::string> day_period_words(std::string_view hours, std::string_view suffix)
{
    if (suffix.size() != 2)
        return std::nullopt;
    if (has_key(es_morning_hours(), hours) && suffix == "am")
        return "de la mañana";
    if (has_key(es_afternoon_hours(), hours) && suffix == "pm")
        return "de la tarde";
    if (has_key(es_night_hours(), hours) && suffix == "pm")
        return "de la noche";
    // Reached when neither the afternoon nor the night table has claimed "doce" with "pm"; a row
    // for it there would win.
    if (hours == "doce" && suffix == "pm")
        return "del mediodía";
    if (hours == "doce" && suffix == "am")
        return "de la noche";
    return std::nullopt;
}

} // namespace

// The suffix test also takes in longer numbers: "un" becomes "uno" and so "primero", while
// "veintiún" becomes "veintiuno" and stays a cardinal.
std::string es_day_words(std::string_view day)
{
    if (!day.ends_with("un") && !day.ends_with("ún"))
        return std::string(day);
    const std::string full = es_full_uno(day);
    return full == "uno" ? "primero" : full;
}

// Field 0 is a day, a month or a year, so the shapes that begin differently never compete; the
// scores decide between the two forms from offer_year.
std::optional<std::string> es_verbalize_date(const FieldList& fields)
{
    EsBestReading best;
    const auto day = es_nonempty_string_at(fields, 0, "day");
    const auto month = es_nonempty_string_at(fields, 1, "month");
    if (day && month) {
        const std::string head = es_day_words(*day) + " de " + std::string(*month);
        if (es_only_preserve_order_from(fields, 2))
            best.offer(head, 0);
        if (const auto year = es_nonempty_string_at(fields, 2, "year"); year && es_only_preserve_order_from(fields, 3))
            offer_year(best, head, *year);
    }
    const auto first_month = es_nonempty_string_at(fields, 0, "month");
    const auto second_day = es_nonempty_string_at(fields, 1, "day");
    // With the month first, a day needs a preserve_order field behind it, with or without a year
    // between them; month and day alone give no reading here.
    if (first_month && second_day && fields.size() >= 3) {
        const std::string head = std::string(*first_month) + " " + es_day_words(*second_day);
        if (is_preserve_order(fields, 2) && es_only_preserve_order_from(fields, 2) && (!best.text || best.score > 0))
            best.offer(head, 0);
        if (const auto year = es_nonempty_string_at(fields, 2, "year");
            year && fields.size() >= 4 && is_preserve_order(fields, 3) && es_only_preserve_order_from(fields, 3))
            offer_year(best, head, *year);
    }
    // A month with its year ("2020-03") is read as "marzo de dos mil veinte";
    // without this shape no order of its fields could be said.
    if (const auto year = es_nonempty_string_at(fields, 1, "year");
        first_month && year && es_only_preserve_order_from(fields, 2))
        offer_year(best, std::string(*first_month), *year);
    // A year on its own is said bare, without a connector put before it.
    if (const auto year = es_nonempty_string_at(fields, 0, "year");
        year && es_only_preserve_order_from(fields, 1) && (!best.text || best.score >= 1))
        best.offer(std::string(*year), 0);
    return best.text;
}

// Empty minutes count as absent, but their field is still there, so the check of the leftovers at
// the end rejects the time.
std::optional<std::string> es_verbalize_time(const FieldList& fields)
{
    const auto hours = es_nonempty_string_at(fields, 0, "hours");
    if (!hours)
        return std::nullopt;
    std::string out;
    std::size_t used = 1;
    const auto minutes = es_nonempty_string_at(fields, 1, "minutes");
    // Seconds choose the long form, "dos horas tres minutos y cuatro segundos", in which the
    // minutes skip minute_words. A suffix after the seconds is not read and makes the time fail.
    if (minutes && es_nonempty_string_at(fields, 2, "seconds")) {
        out = std::string(*hours) + " horas " + std::string(*minutes) + " minutos y " +
              std::string(*es_nonempty_string_at(fields, 2, "seconds")) + " segundos";
        used = 3;
    } else if (minutes) {
        if (const auto suffix = es_nonempty_string_at(fields, 2, "suffix")) {
            const auto period = day_period_words(*hours, *suffix);
            if (!period)
                return std::nullopt;
            out = std::string(*hours) + " y " + minute_words(*minutes) + " " + *period;
            used = 3;
        } else {
            out = std::string(*hours) + " y " + minute_words(*minutes);
            used = 2;
        }
    } else if (const auto suffix = es_nonempty_string_at(fields, 1, "suffix")) {
        const auto period = day_period_words(*hours, *suffix);
        if (!period)
            return std::nullopt;
        out = std::string(*hours) + " " + *period;
        used = 2;
    } else {
        out = std::string(*hours);
    }
    // A zone may follow any of the shapes above and is added as it stands; an empty one rejects
    // the time.
    if (used < fields.size() && fields[used].key == "zone") {
        const auto zone = es_nonempty_string_at(fields, used, "zone");
        if (!zone)
            return std::nullopt;
        out += " " + std::string(*zone);
        ++used;
    }
    // A field that no branch used makes the reading incomplete, so none is given.
    if (!es_only_preserve_order_from(fields, used))
        return std::nullopt;
    return out;
}

} // namespace tavro::normaliser::es
