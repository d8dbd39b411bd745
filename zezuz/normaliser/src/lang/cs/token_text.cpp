#include "lang/cs/scan.h"

#include "lang/common/numbers.h"
#include "lang/cs/alternatives.h"
#include "lang/cs/datetime.h"
#include "lang/cs/graph_utils.h"
#include "lang/cs/measure.h"
#include "lang/cs/money.h"
#include "lang/cs/cs_language.h"
#include "per_thread.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::cs {
namespace {

constexpr std::int32_t currency_rank = 6;
constexpr std::int32_t unit_rank = 7;
constexpr std::int32_t clock_rank = 3;

struct CountedEntry {
    std::size_t start, end;
    const CsCurrency* currency; // or
    const CsUnit* unit;
    std::uint32_t count;
};

struct CountedCache {
    std::vector<CountedEntry> entries;
    void clear() { entries.clear(); }
};

Exclusive<CountedCache>::Lease borrow_cache()
{
    return PerThreadSlot<Exclusive<CountedCache>>::get().borrow();
}

std::optional<std::string> counted_words(const CountedEntry& entry)
{
    if (entry.currency) {
        const CsCurrency& row = *entry.currency;
        const std::string& form = entry.count == 1 ? row.one : entry.count >= 2 && entry.count <= 4 ? row.few : row.many;
        return cs_currency_count_words(entry.count, row.gender) + " " + form;
    }
    const CsUnit& row = *entry.unit;
    const std::string& form = entry.count == 1 ? row.one : entry.count >= 2 && entry.count <= 4 ? row.few : row.many;
    return cs_unit_count_words(entry.count, row.feminine) + " " + form;
}

// Feminine and neuter nouns in the plural after two, which says "dvě"
// before them ("dvě ženy", "dvě auta"): a noun's ending does not tell its
// gender ("dva bratry", "dva muže").
bool takes_feminine_two(std::u32string_view noun)
{
    static constexpr std::u32string_view nouns[] = {
        U"ženy", U"dívky", U"holky", U"matky", U"sestry", U"dcery", U"babičky", U"tety", U"kamarádky", U"učitelky",
        U"kočky", U"krávy", U"knihy", U"hodiny", U"minuty", U"vteřiny", U"sekundy", U"koruny", U"stránky", U"strany",
        U"ulice", U"místnosti", U"věci", U"otázky", U"kapitoly", U"noci", U"ruce", U"nohy", U"židle", U"lahve",
        U"láhve", U"karty", U"fotky", U"fotografie", U"firmy", U"školy", U"třídy", U"cesty",
        U"děti", U"auta", U"města", U"okna", U"slova", U"jablka", U"vejce", U"kola", U"piva", U"místa", U"léta",
        U"procenta", U"dveře", U"oči", U"uši", U"kila"};
    return std::find(std::begin(nouns), std::end(nouns), noun) != std::end(nouns);
}

// The word one space after end.
std::u32string_view word_after(std::span<const char32_t> chars, std::size_t end)
{
    if (end + 1 >= chars.size() || chars[end] != U' ')
        return {};
    std::size_t e = end + 1;
    while (e < chars.size() && !cs_is_boundary(chars[e]))
        ++e;
    return {chars.data() + end + 1, e - end - 1};
}

// The noun a number counts: the word after it, or the one after that where
// the first is an adjective in the plural ("dvě mladší sestry", "dvě nové
// knihy"), whose "-é" or "-í" the plurals of the list do not end in.
std::u32string_view counted_noun_after(std::span<const char32_t> chars, std::size_t end)
{
    const std::u32string_view first = word_after(chars, end);
    if (first.size() < 4 || (!first.ends_with(U"é") && !first.ends_with(U"í")))
        return first;
    return word_after(chars, end + 1 + first.size());
}

bool listed(std::u32string_view word, std::initializer_list<std::u32string_view> words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The word one space before start, or empty.
std::u32string_view word_before(std::span<const char32_t> chars, std::size_t start)
{
    if (start < 2 || chars[start - 1] != U' ')
        return {};
    std::size_t from = start - 1;
    while (from > 0 && !cs_is_boundary(chars[from - 1]))
        --from;
    return {chars.data() + from, start - 1 - from};
}

// One alone before the singular noun it counts, in the noun's gender and
// case as its ending shows ("jeden dům", "jedna žena", "mám jednu sestru",
// "jedno auto", "mám jednoho bratra"); none keeps the counting "jedna".
std::optional<std::string_view> one_before(std::u32string_view noun, std::u32string_view before)
{
    if (noun.size() < 3)
        return std::nullopt;
    // Masculine animate nouns in the accusative, whose "-a" or "-e" a
    // feminine noun has too.
    if (listed(noun, {U"bratra", U"syna", U"psa", U"kamaráda", U"kluka", U"kocoura", U"dědečka", U"muže", U"otce",
                      U"chlapce", U"přítele", U"učitele", U"strýce", U"koně"}))
        return "jednoho";
    if (listed(noun, {U"moře", U"vejce", U"srdce", U"pole", U"kafe", U"letiště", U"hřiště", U"slunce"}) ||
        noun.ends_with(U"o") || (noun.ends_with(U"í") && noun != U"paní"))
        return "jedno";
    // "-u" and "-i" are a feminine noun's accusative ("jednu sestru",
    // "jednu židli"), but a masculine noun's after a preposition of the
    // dative or locative ("k domu", "v pokoji").
    if (noun.ends_with(U"u") || noun.ends_with(U"i"))
        return listed(before, {U"k", U"ke", U"ku", U"o", U"v", U"ve", U"po", U"při", U"K", U"V", U"Ve", U"Po"})
                   ? std::nullopt
                   : std::optional<std::string_view>("jednu");
    if (noun.ends_with(U"a") || noun.ends_with(U"e") || noun.ends_with(U"y") || noun.ends_with(U"ost"))
        return std::nullopt;
    const char32_t last = noun.back();
    if ((last >= U'a' && last <= U'z') || std::u32string_view(U"čřšžňťď").find(last) != std::u32string_view::npos)
        return "jeden";
    return std::nullopt;
}

// A number of 1 to 999 in the genitive ("od dvou do pěti let", "kolem
// dvaceti pěti lidí"), or none.
std::optional<std::string> genitive_words(std::string_view digits)
{
    static constexpr std::array<std::string_view, 10> units = {"",      "jednoho", "dvou",  "tří",   "čtyř",
                                                               "pěti",  "šesti",   "sedmi", "osmi",  "devíti"};
    static constexpr std::array<std::string_view, 10> teens = {"deseti",     "jedenácti",  "dvanácti",   "třinácti",
                                                               "čtrnácti",   "patnácti",   "šestnácti",  "sedmnácti",
                                                               "osmnácti",   "devatenácti"};
    static constexpr std::array<std::string_view, 10> tens = {"",          "",          "dvaceti",    "třiceti",
                                                              "čtyřiceti", "padesáti",  "šedesáti",   "sedmdesáti",
                                                              "osmdesáti", "devadesáti"};
    if (digits.empty() || digits.size() > 3 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const unsigned value = static_cast<unsigned>(std::stoul(std::string(digits)));
    if (value == 100)
        return "sta";
    // "do sto třiceti", "do pěti set", "do dvou set padesáti".
    if (value > 100) {
        const unsigned hundreds = value / 100;
        std::string out = hundreds == 1 ? "sto" : std::string(units[hundreds]) + " set";
        if (value % 100 != 0)
            out += " " + *genitive_words(std::to_string(value % 100));
        return out;
    }
    if (value == 0)
        return std::nullopt;
    if (value < 10)
        return std::string(units[value]);
    if (value < 20)
        return std::string(teens[value - 10]);
    std::string out(tens[value / 10]);
    if (value % 10 != 0)
        out += " " + std::string(units[value % 10]);
    return out;
}

// "H:MM" with its hour and minutes in the genitive, the minutes left out at
// "00" ("osmi třiceti", "šestnácti", "dvanácti nula pěti"), or none.
std::optional<std::string> clock_in_genitive(std::string_view clock)
{
    const std::size_t colon = clock.find(':');
    if (colon == std::string_view::npos || clock.size() != colon + 3)
        return std::nullopt;
    const std::string_view hour = clock.substr(0, colon);
    const std::string_view minutes = clock.substr(colon + 1);
    auto out = hour == "0" || hour == "00" ? std::optional<std::string>("nula")
                                           : genitive_words(hour.starts_with('0') ? hour.substr(1) : hour);
    if (!out || hour.size() > 2)
        return std::nullopt;
    if (minutes == "00")
        return out;
    const auto minute_words = genitive_words(minutes.starts_with('0') ? minutes.substr(1) : minutes);
    if (!minute_words)
        return std::nullopt;
    return *out + (minutes.starts_with('0') ? " nula " : " ") + *minute_words;
}

// Prepositions of the genitive before a number ("do", "od", "kolem").
bool after_genitive_preposition(std::span<const char32_t> chars, std::size_t start)
{
    return listed(word_before(chars, start), {U"do", U"Do", U"od", U"Od", U"kolem", U"Kolem", U"okolo", U"Okolo",
                                              U"bez", U"Bez", U"během", U"Během", U"místo", U"Místo"});
}

// Prepositions after which a clock time is said as hours ("v osm hodin").
bool after_clock_preposition(std::span<const char32_t> chars, std::size_t start)
{
    return listed(word_before(chars, start), {U"v", U"V", U"ve", U"Ve"});
}

// A whole hour "H:00" after "v" as the hours counted in the accusative: "v
// jednu hodinu", "ve dvě hodiny", "v osm hodin"; none for any other clock
// and for midnight.
std::optional<std::string> whole_hours(std::string_view clock)
{
    const std::size_t colon = clock.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || clock.substr(colon) != ":00")
        return std::nullopt;
    std::string_view hour = clock.substr(0, colon);
    if (hour.size() == 2 && hour.front() == '0')
        hour.remove_prefix(1);
    if (!is_ascii_digits(hour))
        return std::nullopt;
    const unsigned value = static_cast<unsigned>(std::stoul(std::string(hour)));
    if (value == 0 || value > 24)
        return std::nullopt;
    if (value == 1)
        return "jednu hodinu";
    if (value == 2)
        return "dvě hodiny";
    if (value == 3)
        return "tři hodiny";
    if (value == 4)
        return "čtyři hodiny";
    std::optional<std::string> words = cs_cardinal_from_digits(hour);
    if (!words)
        return std::nullopt;
    return *words + " hodin";
}

} // namespace

std::optional<std::string> cs_genitive_amount(std::span<const char32_t> chars, std::size_t start, std::string_view token)
{
    if (!after_genitive_preposition(chars, start))
        return std::nullopt;
    std::string minus;
    for (std::string_view sign : {"-", "\u2212"})
        if (token.starts_with(sign)) {
            token.remove_prefix(sign.size());
            minus = "mínus ";
        }
    const std::size_t digits_end = std::min(token.find_first_not_of("0123456789"), token.size());
    const std::string_view digits = token.substr(0, digits_end);
    std::string_view unit = token.substr(digits_end);
    if (unit.starts_with(' '))
        unit.remove_prefix(1);
    const std::optional<std::string> number = genitive_words(digits);
    if (!number || unit.empty())
        return std::nullopt;
    const bool one = digits == "1";
    if (unit == "%")
        return minus + (one ? "jednoho procenta" : *number + " procent");
    const bool celsius = unit == "°C" || unit == "℃" || unit == "st. C";
    if (celsius || unit == "°")
        return minus + (one ? std::string("jednoho stupně") : *number + " stupňů") + (celsius ? " Celsia" : "");
    if (one)
        return std::nullopt;
    for (const CsCompoundUnit& row : cs_compound_units())
        if (std::find(row.written.begin(), row.written.end(), unit) != row.written.end())
            return minus + *number + " " + row.phrase;
    return std::nullopt;
}

void cs_push_words_candidate(std::vector<SpanCandidate>& out, std::size_t end, const std::string& words,
                             std::int32_t rank, double cost)
{
    const auto end32 = static_cast<std::uint32_t>(end);
    if (words.find("jeden milion") != std::string::npos || words.find("jedna miliarda") != std::string::npos) {
        for (const ScoredReading& reading : cs_optional_one_alternatives(words))
            if (auto text = name_field(reading.text))
                out.push_back({std::move(*text), end32, weight_from_cost(reading.score + cost), rank});
        return;
    }
    if (auto text = name_field(words))
        out.push_back({std::move(*text), end32, weight_from_cost(cost), rank});
}

void cs_unit_cache_push(std::size_t start, std::size_t end, const CsCurrency* currency, const CsUnit* unit,
                        std::uint32_t count)
{
    borrow_cache()->entries.push_back({start, end, currency, unit, count});
}

void cs_unit_cache_clear()
{
    borrow_cache()->clear();
}

void cs_span_token_text(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    if (!candidate.text.empty())
        return;
    if (candidate.rank == currency_rank || candidate.rank == unit_rank) {
        std::optional<std::string> words;
        {
            auto cache = borrow_cache();
            for (auto entry = cache->entries.rbegin(); entry != cache->entries.rend(); ++entry)
                if (entry->start == start && entry->end == candidate.end &&
                    (candidate.rank == currency_rank ? entry->currency != nullptr : entry->unit != nullptr)) {
                    words = counted_words(*entry);
                    // "do 100 km" is "do sta kilometrů", "do 50 Kč" "do
                    // padesáti korun": the plural genitive of the unit.
                    if (entry->count >= 2 && after_genitive_preposition(chars, start))
                        if (const auto genitive = genitive_words(std::to_string(entry->count)))
                            words = *genitive + " " + (entry->unit != nullptr ? entry->unit->many : entry->currency->many);
                    // "do 1 km" is "do jednoho kilometru", "do 1 hodiny" "do jedné hodiny".
                    if (entry->count == 1 && entry->unit != nullptr && after_genitive_preposition(chars, start))
                        words = entry->unit->feminine ? "jedné " + entry->unit->few : "jednoho " + entry->unit->one + "u";
                    break;
                }
        }
        if (words) {
            candidate.text = name_field(*words).value_or("");
            return;
        }
    }
    const auto span = chars.subspan(start, candidate.end - start);
    if (candidate.weight == plain_word_weight) {
        candidate.text = name_field(span).value_or("");
        return;
    }
    const std::string written = to_utf8(span);
    auto words = candidate.rank == clock_rank ? cs_clock_reading(written) : cs_cardinal_from_digits(written);
    // Two, or a number ending in two, before a feminine or neuter noun.
    if (words && candidate.rank != clock_rank && words->ends_with("dva") &&
        (words->size() == 3 || words->ends_with(" dva")) && takes_feminine_two(counted_noun_after(chars, candidate.end)))
        words->replace(words->size() - 3, 3, "dvě");
    // "od 8:30 do 16:00" is "od osmi třiceti do šestnácti".
    if (words && candidate.rank == clock_rank && after_genitive_preposition(chars, start))
        if (auto genitive = clock_in_genitive(written)) {
            candidate.text = name_field(*genitive).value_or("");
            return;
        }
    if (words && candidate.rank == clock_rank && after_clock_preposition(chars, start))
        if (auto hours = whole_hours(written)) {
            candidate.text = name_field(*hours).value_or("");
            return;
        }
    // "od 2 do 5 let" is "od dvou do pěti let"; "do 1 hodiny" "do jedné
    // hodiny", a feminine noun's genitive ending in "-y".
    if (words && candidate.rank != clock_rank && after_genitive_preposition(chars, start))
        if (auto genitive = genitive_words(written)) {
            if (written == "1" && word_after(chars, candidate.end).ends_with(U"y"))
                *genitive = "jedné";
            candidate.text = name_field(*genitive).value_or("");
            return;
        }
    if (words && candidate.rank != clock_rank && *words == "jedna")
        if (const auto one = one_before(word_after(chars, candidate.end), word_before(chars, start)))
            *words = std::string(*one);
    if (words)
        candidate.text = name_field(*words).value_or("");
}

} // namespace tavro::normaliser::cs
