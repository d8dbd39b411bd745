#include "lang/ru/verbalize.h"

#include "lang/common/counted_noun.h"
#include "lang/common/direct_first_sentence.h"
#include "lang/common/span_matcher.h"
#include "lang/ru/agreement.h"
#include "lang/ru/number.h"
#include "permute.h"
#include "tag/fields.h"
#include "text/split.h"
#include "text/utf8.h"

#include <array>

#include <utility>

namespace tavro::normaliser::ru {
namespace {

constexpr std::string_view minus_word = "минус ";

// The value of the first child named key, when it is a quoted value
// without a double quote.
std::optional<std::string_view> value_of(const FieldList& fields, std::string_view key)
{
    for (const TokenField& field : fields)
        if (field.key == key) {
            if (field.kind == TokenField::Kind::nested)
                return std::nullopt;
            const auto value = field_string_value(field);
            return value;
        }
    return std::nullopt;
}

const TokenField* first_named(const FieldList& fields, std::string_view key)
{
    for (const TokenField& field : fields)
        if (field.key == key)
            return &field;
    return nullptr;
}

bool is_true(std::optional<std::string_view> value)
{
    return value && *value == "true";
}

std::optional<std::string> date_words(const FieldList& f)
{
    const auto day = value_of(f, "day");
    const auto month = value_of(f, "month");
    const auto year = value_of(f, "year");
    if (day && month && year)
        return std::string(*day) + ' ' + std::string(*month) + ' ' + std::string(*year);
    if (day && month && !year)
        return std::string(*day) + ' ' + std::string(*month);
    if (year && !day && !month)
        return std::string(*year);
    return std::nullopt;
}

std::optional<std::string> money_words(const FieldList& f)
{
    const auto integer = value_of(f, "integer_part");
    if (!integer)
        return std::nullopt;
    const auto negative = value_of(f, "negative");
    const auto features = value_of(f, "morphosyntactic_features");
    if (const auto currency = value_of(f, "currency"))
        return ru_verbalize_money(negative, *currency, *integer, value_of(f, "fractional_part"), features);
    std::string out;
    if (negative)
        out += std::string(*negative) + ' ';
    out += *integer;
    if (features)
        out += ' ' + std::string(*features);
    return out;
}

std::optional<std::string> decimal_words(const FieldList& f)
{
    const auto integer = value_of(f, "integer_part");
    const auto fraction = value_of(f, "fractional_part");
    if (!integer || !fraction)
        return std::nullopt;
    std::string out = is_true(value_of(f, "negative")) ? std::string(minus_word) : std::string();
    out += std::string(*integer) + ' ' + std::string(*fraction);
    if (const auto quantity = value_of(f, "quantity"))
        out += ' ' + std::string(*quantity);
    return out;
}

std::optional<std::string> cardinal_words(const FieldList& f)
{
    const TokenField* integer = first_named(f, "integer");
    if (integer == nullptr || integer->kind == TokenField::Kind::nested || !field_string_value(*integer))
        return std::nullopt;
    const TokenField* negative = first_named(f, "negative");
    const bool minus = negative != nullptr && negative->kind != TokenField::Kind::nested && is_true(field_string_value(*negative));
    std::string out = minus ? std::string(minus_word) : std::string();
    out += *field_string_value(*integer);
    const TokenField* quantity = first_named(f, "quantity");
    if (quantity != nullptr && quantity->kind != TokenField::Kind::nested && field_string_value(*quantity))
        out += ' ' + std::string(*field_string_value(*quantity));
    return out;
}

std::optional<std::string> fraction_words(const FieldList& f)
{
    const auto numerator = value_of(f, "numerator");
    const auto denominator = value_of(f, "denominator");
    if (!numerator || !denominator)
        return std::nullopt;
    std::string out = is_true(value_of(f, "negative")) ? std::string(minus_word) : std::string();
    if (const auto integer = value_of(f, "integer_part"))
        out += std::string(*integer) + ' ';
    return out + std::string(*numerator) + ' ' + std::string(*denominator);
}

std::optional<std::string> measure_words(const FieldList& f)
{
    const TokenField* cardinal = first_named(f, "cardinal");
    if (cardinal == nullptr || cardinal->kind != TokenField::Kind::nested)
        return std::nullopt;
    const TokenField* integer = first_named(cardinal->children, "integer");
    if (integer == nullptr)
        return std::nullopt;
    const auto value = field_string_value(*integer);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> class_words(const TokenField& token)
{
    const FieldList& f = token.children;
    const std::string& key = token.key;
    if (key == "date")
        return date_words(f);
    if (key == "money")
        return money_words(f);
    if (key == "decimal")
        return decimal_words(f);
    if (key == "measure")
        return measure_words(f);
    if (key == "cardinal")
        return cardinal_words(f);
    if (key == "fraction")
        return fraction_words(f);
    std::string_view only;
    if (key == "time")
        only = "hours";
    else if (key == "ordinal")
        only = "integer";
    else if (key == "telephone")
        only = "number_part";
    else if (key == "electronic")
        only = "username";
    else
        return std::nullopt;
    const TokenField* field = first_named(f, only);
    if (field == nullptr || field->kind == TokenField::Kind::nested || !field_string_value(*field))
        return std::nullopt;
    return std::string(*field_string_value(*field));
}

// The single value of a one-child nested field named key, non-empty.
std::optional<std::string_view> single_value(const TokenField& field, std::string_view key)
{
    if (field.kind != TokenField::Kind::nested || field.children.size() != 1 || field.children[0].key != key)
        return std::nullopt;
    const auto value = field_string_value(field.children[0]);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

std::optional<std::string_view> shortcut(const TokenField& only)
{
    if (only.key == "name" && only.kind == TokenField::Kind::text && only.value.find(' ') == std::string::npos)
        return field_string_value(only);
    if (only.key == "cardinal")
        return single_value(only, "integer");
    if (only.key == "time")
        return single_value(only, "hours");
    if (only.key == "measure" && only.kind == TokenField::Kind::nested && only.children.size() == 1 &&
        only.children[0].key == "cardinal")
        return single_value(only.children[0], "integer");
    return std::nullopt;
}

} // namespace

std::optional<std::string> ru_verbalize_token(const FieldList& fields)
{
    if (auto plain = verbalize_plain_word(fields))
        return plain;
    if (fields.size() != 1 || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    auto words = class_words(fields[0]);
    if (words)
        *words = nbsp_to_space(*words);
    return words;
}

namespace {

std::optional<std::string> ru_verbalize_items(const TokenItems& items)
{
    return verbalize_sentence_direct_first(items, shortcut, ru_verbalize_token);
}

} // namespace

namespace {

enum class DateCase : std::uint8_t { nominative, genitive, dative, prepositional };

// Words after which a date's day stays in the nominative ("сегодня третье
// июня", "по двадцатое сентября"), and the preposition of the dative ("к
// пятому мая").
constexpr std::array<std::string_view, 14> nominative_before = {"сегодня", "Сегодня", "завтра", "Завтра",
                                                                "вчера",   "Вчера",   "было",   "Было",
                                                                "это",     "Это",     "будет",  "Будет",
                                                                "по",      "По"};
constexpr std::array<std::string_view, 2> dative_before = {"к", "К"};

// The last word of a day's ordinal ("третье", "двадцать первое") in case.
std::string day_in_case(std::string day, DateCase date_case)
{
    if (date_case == DateCase::nominative)
        return day;
    const std::string_view ending = date_case == DateCase::dative ? "ому" : "ого";
    if (day.ends_with("ье"))
        return day.substr(0, day.size() - std::string_view("е").size()) +
               (date_case == DateCase::dative ? "ему" : "его");
    if (day.ends_with("ое"))
        return day.substr(0, day.size() - std::string_view("ое").size()) + std::string(ending);
    return day;
}

// "в 1950 году": a year alone after "в" in the prepositional, an era after
// it too ("в пятисотом году до нашей эры").
std::string year_in_prepositional(const std::string& year)
{
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"ого года", "ом году"},
                                   std::pair<std::string_view, std::string_view>{"его года", "ем году"}})
        for (std::string_view era : {"", " до нашей эры", " нашей эры"})
            if (year.ends_with(std::string(from) + std::string(era)))
                return year.substr(0, year.size() - from.size() - era.size()) + std::string(to) + std::string(era);
    return year;
}

// The word of a tokens { name } item, or empty.
std::string_view ru_name_of(const FieldList& item)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1 ||
        item[0].children[0].key != "name")
        return {};
    return item[0].children[0].value;
}

// The date's fields of a tokens { date } item, or none.
FieldList* date_fields(FieldList& item)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1 ||
        item[0].children[0].key != "date" || item[0].children[0].kind != TokenField::Kind::nested)
        return nullptr;
    return &item[0].children[0].children;
}

// Dates in the case their place wants: a day in the genitive as the time
// of an event ("родился двенадцатого апреля", "с третьего июня"), in the
// dative after "к" and "по", in the nominative after "сегодня" and the
// like; a year alone after "в" in the prepositional.
std::optional<TokenItems> dates_in_case(const TokenItems& items)
{
    std::optional<TokenItems> out;
    std::optional<DateCase> last; // a date "и" or a comma joins takes its case
    for (std::size_t i = 0; i < items.size(); ++i) {
        FieldList probe = items[i];
        FieldList* fields = date_fields(probe);
        if (fields == nullptr)
            continue;
        const std::string_view before = i > 0 ? ru_name_of(items[i - 1]) : std::string_view();
        // "12 апреля — день космонавтики": a date a dash defines is named.
        const std::string_view after = i + 1 < items.size() ? ru_name_of(items[i + 1]) : std::string_view();
        const bool named = after == "—" || after == "–" || after == "-";
        bool has_day = false;
        bool changed = false;
        for (const TokenField& field : *fields)
            has_day = has_day || field.key == "day";
        for (TokenField& field : *fields) {
            if (field.kind != TokenField::Kind::text)
                continue;
            std::string spoken = field.value;
            if (field.key == "day") {
                const DateCase date_case = last && (before == "и" || before == ",") ? *last
                                           : named || is_listed(nominative_before, before) ? DateCase::nominative
                                           : is_listed(dative_before, before)              ? DateCase::dative
                                                                                           : DateCase::genitive;
                last = date_case;
                spoken = day_in_case(field.value, date_case);
            } else if (field.key == "year" && !has_day && (before == "в" || before == "В")) {
                spoken = year_in_prepositional(field.value);
            }
            if (spoken != field.value) {
                field.value = std::move(spoken);
                changed = true;
            }
        }
        if (!changed)
            continue;
        if (!out)
            out = items;
        (*out)[i] = std::move(probe);
    }
    return out;
}

// The fields of a tokens { kind } item, or none.
FieldList* fields_of(FieldList& item, std::string_view kind)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1 ||
        item[0].children[0].key != kind || item[0].children[0].kind != TokenField::Kind::nested)
        return nullptr;
    return &item[0].children[0].children;
}

// The value of a number word below sixty in the nominative ("двадцать",
// "две"), or none.
std::optional<std::uint64_t> small_number_value(std::string_view word)
{
    static constexpr std::array<std::pair<std::string_view, std::uint64_t>, 27> words = {{
        {"ноль", 0},         {"один", 1},        {"одна", 1},        {"одно", 1},          {"два", 2},
        {"две", 2},          {"три", 3},         {"четыре", 4},      {"пять", 5},          {"шесть", 6},
        {"семь", 7},         {"восемь", 8},      {"девять", 9},      {"десять", 10},       {"одиннадцать", 11},
        {"двенадцать", 12},  {"тринадцать", 13}, {"четырнадцать", 14}, {"пятнадцать", 15}, {"шестнадцать", 16},
        {"семнадцать", 17},  {"восемнадцать", 18}, {"девятнадцать", 19}, {"двадцать", 20}, {"тридцать", 30},
        {"сорок", 40},       {"пятьдесят", 50},
    }};
    for (const auto& [w, v] : words)
        if (w == word)
            return v;
    return std::nullopt;
}

// A number in words below sixty ("двадцать два") as its value, or none.
std::optional<std::uint64_t> small_words_value(std::string_view text)
{
    std::uint64_t value = 0;
    bool any = false;
    for (std::string_view word : split_all(text, ' ')) {
        const auto v = small_number_value(word);
        if (!v || (any && (value % 10 != 0 || *v >= 10)))
            return std::nullopt;
        value += *v;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return value;
}

// A clock time's words ("двадцать два часа тридцать минут", "половина
// одиннадцатого") in the genitive ("двадцати двух часов тридцати минут",
// "половины одиннадцатого"), or none where a word is not a clock's.
std::optional<std::string> time_in_genitive(std::string_view words)
{
    static constexpr std::array<std::string_view, 3> hour_nouns = {"час", "часа", "часов"};
    static constexpr std::array<std::string_view, 3> minute_nouns = {"минута", "минуты", "минут"};
    if (words.starts_with("без ")) {
        // "без пятнадцати минут десять" is 9:45: in the genitive the clock's
        // own reading, "девяти часов сорока пяти минут".
        const std::vector<std::string_view> parts = split_all(words, ' ');
        if (parts.size() < 4 || !is_listed(minute_nouns, parts[parts.size() - 2]))
            return std::nullopt;
        const auto hour = small_number_value(parts.back());
        std::string before;
        for (std::size_t k = 1; k + 2 < parts.size(); ++k)
            before += (k > 1 ? " " : "") + std::string(parts[k]);
        std::uint64_t left = 1;
        while (left < 30 && ru_cardinal_words(left, true, true) != before)
            ++left;
        if (!hour || *hour < 2 || left == 30)
            return std::nullopt;
        const std::uint64_t h = *hour - 1;
        const std::uint64_t m = 60 - left;
        const bool one_hour = ru_agreement_form(h, true) == form_genitive_one;
        const bool one_minute = ru_agreement_form(m, true) == form_genitive_one;
        return ru_cardinal_words(h, false, true) + (one_hour ? " часа " : " часов ") + ru_cardinal_words(m, true, true) +
               (one_minute ? " минуты" : " минут");
    }
    std::string out;
    std::string number;
    const auto add = [&out](std::string_view w) {
        if (!out.empty())
            out += ' ';
        out += w;
    };
    for (std::string_view word : split_all(words, ' ')) {
        const bool hours = is_listed(hour_nouns, word);
        if (hours || is_listed(minute_nouns, word)) {
            const auto value = small_words_value(number);
            if (!value)
                return std::nullopt;
            add(ru_cardinal_words(*value, !hours, true));
            add(ru_agreement_form(*value, true) == form_genitive_one ? (hours ? "часа" : "минуты")
                                                                       : (hours ? "часов" : "минут"));
            number.clear();
        } else if (small_number_value(word)) {
            if (!number.empty())
                number += ' ';
            number += word;
        } else if (word == "половина" && number.empty()) {
            add("половины");
        } else if ((word.ends_with("ого") || word.ends_with("его")) && number.empty()) {
            add(word);
        } else {
            return std::nullopt;
        }
    }
    if (!number.empty() || out.empty())
        return std::nullopt;
    return out;
}

// Prepositions after which a clock time is in the genitive ("до двадцати
// двух часов").
constexpr std::array<std::string_view, 12> genitive_before_time = {"до", "До", "с", "С", "со", "Со",
                                                                   "от", "От", "после", "После", "около", "Около"};
// Prepositions of place and topic, after which an ordinal in "-м" is in
// the prepositional ("во втором"); elsewhere it is the instrumental
// ("пришёл вторым").
constexpr std::array<std::string_view, 14> prepositional_before = {"в", "В", "во", "Во", "на", "На", "о",
                                                                   "О", "об", "Об", "обо", "Обо", "при", "При"};

// The last word of an ordinal in the prepositional ("втором", "третьем")
// in the instrumental ("вторым", "третьим"), or none.
std::optional<std::string> ordinal_in_instrumental(std::string_view words)
{
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"ьем", "ьим"},
                                   std::pair<std::string_view, std::string_view>{"ом", "ым"}})
        if (words.ends_with(from))
            return std::string(words.substr(0, words.size() - from.size())) + std::string(to);
    return std::nullopt;
}

// The value of number words below sixty in the genitive ("девяти",
// "двадцати одного"), or none.
std::optional<std::uint64_t> genitive_words_value(std::string_view words)
{
    for (std::uint64_t v = 1; v < 60; ++v)
        if (ru_cardinal_words(v, false, true) == words)
            return v;
    return std::nullopt;
}

// Whether the item is a month's name in the genitive or "числа", after a
// day read as a cardinal ("до 9 июля" read as "до девяти" before "июля").
bool month_name_at(const TokenItems& items, std::size_t i)
{
    if (i >= items.size())
        return false;
    std::string_view word = ru_name_of(items[i]);
    while (!word.empty() && std::string_view(".,;:!?").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    static constexpr std::array<std::string_view, 12> months = {"января", "февраля", "марта",    "апреля",
                                                                "мая",    "июня",    "июля",     "августа",
                                                                "сентября", "октября", "ноября", "декабря"};
    return is_listed(months, word) || word == "числа";
}

// Whether the item is a cardinal of a day (1 to 31) before "число" or
// "числа" ("по 5 число", "до 5 числа").
bool day_number_at(const TokenItems& items, std::size_t i)
{
    if (i + 1 >= items.size())
        return false;
    std::string_view after = ru_name_of(items[i + 1]);
    while (!after.empty() && std::string_view(".,;:!?").find(after.back()) != std::string_view::npos)
        after.remove_suffix(1);
    if (after != "число" && after != "числа")
        return false;
    FieldList probe = items[i];
    const FieldList* cardinal = fields_of(probe, "cardinal");
    if (cardinal == nullptr || cardinal->size() != 1)
        return false;
    const auto value = small_words_value((*cardinal)[0].value);
    return value && *value >= 1 && *value <= 31;
}

// Whether the item is a noun of a place in an order in the prepositional
// singular ("веке", "классе", "этаже").
bool order_noun_at(const TokenItems& items, std::size_t i)
{
    if (i >= items.size())
        return false;
    std::string_view word = ru_name_of(items[i]);
    while (!word.empty() && std::string_view(".,;:!?").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    static constexpr std::array<std::string_view, 13> nouns = {
        "веке", "классе", "этаже", "ряду", "разделе", "пункте", "туре",
        "раунде", "тайме", "подъезде", "вагоне", "секторе", "курсе"};
    return is_listed(nouns, word);
}

bool has_day(const TokenItems& items, std::size_t i)
{
    FieldList probe = items[i];
    const FieldList* fields = fields_of(probe, "date");
    return fields != nullptr && first_named(*fields, "day") != nullptr;
}

// Prepositions of the genitive read with the number after them, before a
// day of the month ("до первого сентября", "после девятого мая").
constexpr std::array<std::string_view, 8> genitive_before_day = {"до", "До", "от", "От",
                                                                 "после", "После", "около", "Около"};

// The words of "from" before a first day ("с 1 по 10 марта", "со 2 по 6
// апреля").
constexpr std::array<std::string_view, 4> from_words = {"с", "С", "со", "Со"};

// "с второго" is said "со второго": the item at i, "с" or "С", before a
// day read as "второго".
void say_so_before_second(TokenItems& items, std::size_t i)
{
    if (i + 1 >= items.size())
        return;
    FieldList next = items[i + 1];
    const FieldList* cardinal = fields_of(next, "cardinal");
    if (cardinal == nullptr || cardinal->empty() || !(*cardinal)[0].value.starts_with("втор"))
        return;
    const std::string_view word = ru_name_of(items[i]);
    if (word == "с" || word == "С")
        items[i][0].children[0].value = word == "с" ? "со" : "Со";
}

// Times, ordinals and days in the case their preposition wants: a clock
// time in the genitive after "до", "с" and the like; an ordinal in "-м" in
// the instrumental unless a preposition of place comes before it; the bare
// first day of "с 1 по 10 марта" as the day in the genitive ("с первого по
// десятое марта").
std::optional<TokenItems> readings_in_case(const TokenItems& items)
{
    std::optional<TokenItems> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view before = i > 0 ? ru_name_of(items[i - 1]) : std::string_view();
        FieldList probe = items[i];
        std::optional<std::string> spoken;
        TokenField* field = nullptr;
        if (FieldList* time = fields_of(probe, "time"); time != nullptr && time->size() == 1 &&
                                                         is_listed(genitive_before_time, before)) {
            field = &(*time)[0];
            if (field->key == "hours" && field->kind == TokenField::Kind::text)
                spoken = time_in_genitive(field->value);
        } else if (FieldList* ordinal = fields_of(probe, "ordinal"); ordinal != nullptr && ordinal->size() == 1 &&
                                                                     !is_listed(prepositional_before, before)) {
            field = &(*ordinal)[0];
            if (field->key == "integer" && field->kind == TokenField::Kind::text)
                spoken = ordinal_in_instrumental(field->value);
        } else if (FieldList* cardinal = fields_of(probe, "cardinal");
                   cardinal != nullptr && cardinal->size() == 1 && is_listed(from_words, before) &&
                   i + 2 < items.size() && (ru_name_of(items[i + 1]) == "по" || ru_name_of(items[i + 1]) == "до") &&
                   (has_day(items, i + 2) || day_number_at(items, i + 2))) {
            // "с 1 по 5 число": the last day, a bare cardinal before
            // "число", is the day's ordinal too.
            if (!has_day(items, i + 2)) {
                FieldList last = items[i + 2];
                FieldList* last_cardinal = fields_of(last, "cardinal");
                const auto value = small_words_value((*last_cardinal)[0].value);
                if (!out)
                    out = items;
                (*last_cardinal)[0].value =
                    ru_ordinal_words(*value, ru_name_of(items[i + 1]) == "по" ? 2 : 4);
                (*out)[i + 2] = std::move(last);
            }
            field = &(*cardinal)[0];
            if (field->key == "integer" && field->kind == TokenField::Kind::text)
                if (const auto day = small_words_value(field->value); day && *day >= 1 && *day <= 31) {
                    spoken = ru_ordinal_words(*day, 4);
                    if (*day == 2) {
                        if (!out)
                            out = items;
                        (*out)[i - 1][0].children[0].value = before.starts_with("с") ? "со" : "Со";
                    }
                }
        }
        // "с 2 до 9 июля": the second day was read as "до девяти".
        if (!spoken && i >= 2 && is_listed(from_words, ru_name_of(items[i - 2])) &&
            month_name_at(items, i + 1)) {
            FieldList* cardinal = fields_of(probe, "cardinal");
            FieldList first = items[i - 1];
            FieldList* first_cardinal = fields_of(first, "cardinal");
            if (cardinal != nullptr && cardinal->size() == 1 && first_cardinal != nullptr &&
                first_cardinal->size() == 1 && (*cardinal)[0].value.starts_with("до ")) {
                const auto to = genitive_words_value(std::string_view((*cardinal)[0].value).substr(5));
                const auto from = small_words_value((*first_cardinal)[0].value);
                if (to && from && *to <= 31 && *from >= 1 && *from < *to) {
                    if (!out)
                        out = items;
                    (*first_cardinal)[0].value = ru_ordinal_words(*from, 4);
                    (*out)[i - 1] = std::move(first);
                    say_so_before_second(*out, i - 2);
                    field = &(*cardinal)[0];
                    spoken = "до " + ru_ordinal_words(*to, 4);
                }
            }
        }
        // "до 1 сентября", "после 9 мая": a day before its month, read with
        // the preposition as a cardinal, is the day's ordinal.
        if (!spoken && month_name_at(items, i + 1))
            if (FieldList* cardinal = fields_of(probe, "cardinal"); cardinal != nullptr && cardinal->size() == 1) {
                const std::string_view value = (*cardinal)[0].value;
                const std::size_t space = value.find(' ');
                const std::string_view word = value.substr(0, space == std::string_view::npos ? 0 : space);
                if (is_listed(genitive_before_day, word))
                    if (const auto day = genitive_words_value(value.substr(space + 1)); day && *day >= 1 && *day <= 31) {
                        field = &(*cardinal)[0];
                        spoken = std::string(word) + " " + ru_ordinal_words(*day, 4);
                    }
            }
        // "в 19 веке", "на 3 этаже": a number before a noun of a place in
        // an order in the prepositional singular, which no count takes, is
        // its ordinal.
        if (!spoken && order_noun_at(items, i + 1))
            if (FieldList* cardinal = fields_of(probe, "cardinal");
                cardinal != nullptr && cardinal->size() == 1 && (*cardinal)[0].key == "integer" &&
                (*cardinal)[0].kind == TokenField::Kind::text)
                if (const auto value = small_words_value((*cardinal)[0].value); value && *value >= 1) {
                    field = &(*cardinal)[0];
                    spoken = ru_ordinal_words(*value, 8);
                }
        if (!spoken)
            continue;
        field->value = std::move(*spoken);
        if (!out)
            out = items;
        (*out)[i] = std::move(probe);
    }
    return out;
}

} // namespace

// "5 руб., дешево": the full stop of an abbreviation a reading took
// ("руб.", "г.") is read with it, so the run of marks after the reading
// keeps only the marks that follow the stop.
std::optional<TokenItems> stops_after_readings(const TokenItems& items)
{
    std::optional<TokenItems> out;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::string_view marks = ru_name_of(items[i]);
        if (marks.size() < 2 || marks[0] != '.' || !ru_name_of(items[i - 1]).empty())
            continue;
        if (marks.substr(1).find_first_not_of(",;:!?)") != std::string_view::npos)
            continue;
        if (!out)
            out = items;
        (*out)[i][0].children[0].value = std::string(marks.substr(1));
    }
    return out;
}

// "от двух до четырёх дней": after a range the noun follows the last
// number, in the genitive, so a noun written in the genitive singular that
// "2–4" wanted is read in the genitive plural.
std::optional<TokenItems> nouns_after_ranges(const TokenItems& items)
{
    std::optional<TokenItems> out;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        FieldList probe = items[i];
        const FieldList* cardinal = fields_of(probe, "cardinal");
        if (cardinal == nullptr || cardinal->size() != 1 || (*cardinal)[0].kind != TokenField::Kind::text)
            continue;
        const std::string_view words = (*cardinal)[0].value;
        // Only a range ending in two to four: the noun written after any
        // other number is in its plural already, or names no count ("5–7
        // числа").
        const bool two_to_four = words.ends_with(" двух") || words.ends_with(" трех") || words.ends_with(" трёх") ||
                                 words.ends_with(" четырех") || words.ends_with(" четырёх");
        if (!words.starts_with("от ") || words.find(" до ") == std::string_view::npos || !two_to_four)
            continue;
        const std::string_view written = ru_name_of(items[i + 1]);
        std::size_t end = written.size();
        while (end > 0 && std::string_view(".,;:!?)»\"").find(written[end - 1]) != std::string_view::npos)
            --end;
        const std::optional<std::string> plural = ru_genitive_plural(written.substr(0, end));
        if (!plural)
            continue;
        if (!out)
            out = items;
        (*out)[i + 1][0].children[0].value = *plural + std::string(written.substr(end));
    }
    return out;
}

std::optional<std::string> ru_verbalize_sentence(const Language&, const TokenItems& items)
{
    const std::optional<TokenItems> ranged = nouns_after_ranges(items);
    const std::optional<TokenItems> stops = stops_after_readings(ranged ? *ranged : items);
    const std::optional<TokenItems> cased = readings_in_case(stops ? *stops : ranged ? *ranged : items);
    const TokenItems& marked = cased ? *cased : stops ? *stops : ranged ? *ranged : items;
    if (const std::optional<TokenItems> in_case = dates_in_case(marked))
        return verbalize_with_counted_nouns(*in_case, ru_counted_form, ru_verbalize_items);
    return verbalize_with_counted_nouns(marked, ru_counted_form, ru_verbalize_items);
}

std::string ru_amount_with_noun(std::string_view words, const UnitEntry& unit)
{
    for (char32_t marker = 0xE031; marker <= 0xE034; ++marker) {
        std::string written;
        append_utf8(written, marker);
        if (words.ends_with(written)) {
            words.remove_suffix(written.size());
            return ru_agree_with_unit(std::string(words), static_cast<int>(marker - 0xE031), unit);
        }
    }
    return std::string(words) + ' ' + unit.forms[form_many];
}

std::optional<std::string> ru_verbalize_money(std::optional<std::string_view> negative, std::string_view currency,
                                              std::string_view integer_part,
                                              std::optional<std::string_view> fractional_part,
                                              std::optional<std::string_view> extra_words)
{
    const UnitEntry* major = nullptr;
    for (const UnitEntry& e : ru_currencies())
        if (e.key == currency) {
            major = &e;
            break;
        }
    if (major == nullptr)
        return std::nullopt;
    std::string out;
    if (negative)
        out += std::string(*negative) + ' ';
    out += ru_amount_with_noun(integer_part, *major);
    if (fractional_part) {
        const UnitEntry* minor = nullptr;
        for (const UnitEntry& e : ru_minor_units_by_major())
            if (e.key == currency) {
                minor = &e;
                break;
            }
        if (minor == nullptr)
            return std::nullopt;
        out += ' ' + ru_amount_with_noun(*fractional_part, *minor);
    }
    if (extra_words)
        out += ' ' + std::string(*extra_words);
    return nbsp_to_space(out);
}

} // namespace tavro::normaliser::ru
