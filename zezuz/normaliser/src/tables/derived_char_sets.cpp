#include "tables/derived_char_sets.h"

#include "built_once.h"
#include "lang/ar/tables.h"
#include "lang/hi/hi_language.h"
#include "lang/ur/lists.h"
#include "text/utf8.h"

#include <stdexcept>

namespace tavro::normaliser {
namespace {

// Where each set's lists come from: the language's own accessor, named here
// once its code is written. An empty row leaves the set unbuildable.
struct LanguageSources {
    const WordTable& (*arabic_unit_table)();
    HindiWordEndSources (*hindi_word_ends)();
    HindiFractionOrdinalSources (*hindi_fraction_ordinals)();
    UrduWordSources (*urdu_words)();
};

constexpr LanguageSources language_sources{ar::ar_unit_table, hi::hi_word_end_sources, hi::hi_fraction_ordinal_sources,
                                             ur::ur_word_sources};

template <class Source>
decltype(auto) force(Source* source, const char* what)
{
    if (source == nullptr)
        throw std::logic_error(std::string(what) + " are not built into the library");
    return source();
}

constexpr std::string_view hindi_extra_words[] = {"सौ", "वीं", "s"};
constexpr std::string_view vulgar_fraction_signs = "½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞⅐⅑⅒";
constexpr std::string_view urdu_word_end_seed = "sںو";
// Hyphen, en dash, slash, full stop, comma, Arabic comma, space, apostrophe,
// right single quotation mark, "s" and the ordinal ending "سویں".
constexpr std::string_view urdu_date_separators = "-–/.,، '’sسویں";
constexpr std::string_view urdu_time_texts[] = {
    " :-–+",
    "a.m.", "A.M.", "am", "AM", "p.m.", "P.M.", "pm", "PM",
    "UTC", "GMT", "PKT", "IST", "EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT", "CET", "CEST", "GST", "AST",
};

// Lines split at line feeds, a carriage return at a line's end removed.
template <class Visit>
void for_each_line(std::string_view text, Visit visit)
{
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line);
        if (lf == std::string_view::npos)
            break;
        text.remove_prefix(lf + 1);
    }
}

// Before the first tab; none for a line without one.
std::optional<std::string_view> written_form(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return std::nullopt;
    return line.substr(0, tab);
}

std::optional<std::string_view> spoken_form(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return std::nullopt;
    return line.substr(tab + 1);
}

void add_last_char(CharHashSet& set, std::string_view text)
{
    if (text.empty())
        return;
    set.insert(to_code_points(text).back());
}

void add_last_chars(CharHashSet& set, const TextViews& texts)
{
    for (std::string_view text : texts)
        add_last_char(set, text);
}

void add_all_chars(CharHashSet& set, std::string_view text)
{
    for (char32_t cp : to_code_points(text))
        set.insert(cp);
}

void add_all_chars(CharHashSet& set, const TextViews& texts)
{
    for (std::string_view text : texts)
        add_all_chars(set, text);
}

template <class Column, class Add>
void add_column(std::string_view text, Column column, Add add)
{
    for_each_line(text, [&](std::string_view line) {
        if (const auto cell = column(line))
            add(*cell);
    });
}

CharHashSet build_time_chars()
{
    CharHashSet set;
    for (std::string_view text : urdu_time_texts)
        add_all_chars(set, text);
    return set;
}

CharHashSet build_ar_unit_start_chars()
{
    return derive_ar_unit_start_chars(force(language_sources.arabic_unit_table, "the Arabic unit symbols"));
}

CharHashSet build_hi_word_end_chars()
{
    return derive_hi_word_end_chars(force(language_sources.hindi_word_ends, "the Hindi word lists"));
}

CharHashSet build_hi_fraction_ordinal_end_chars()
{
    return derive_hi_fraction_ordinal_end_chars(
        force(language_sources.hindi_fraction_ordinals, "the Hindi fraction and ordinal texts"));
}

CharHashSet build_ur_word_end_chars()
{
    return derive_ur_word_end_chars(force(language_sources.urdu_words, "the Urdu word lists"));
}

CharHashSet build_ur_date_chars()
{
    return derive_ur_date_chars(force(language_sources.urdu_words, "the Urdu word lists"));
}

} // namespace

CharHashSet derive_ar_unit_start_chars(const WordTable& unit_table)
{
    CharHashSet set{U'/'};
    for (const WordTableEntry& entry : unit_table.entries)
        if (!entry.written.empty())
            set.insert(to_code_points(entry.written).front());
    return set;
}

CharHashSet derive_hi_word_end_chars(const HindiWordEndSources& sources)
{
    CharHashSet set;
    add_last_chars(set, sources.postpositions);
    add_last_chars(set, sources.era_abbreviations);
    add_last_chars(set, sources.month_names);
    add_last_chars(set, sources.digit_words);
    add_last_chars(set, sources.tens_words);
    for (std::string_view word : hindi_extra_words)
        add_last_char(set, word);
    return set;
}

CharHashSet derive_hi_fraction_ordinal_end_chars(const HindiFractionOrdinalSources& sources)
{
    CharHashSet set;
    const auto add_last = [&](std::string_view text) { add_last_char(set, text); };
    add_column(sources.fraction_text, written_form, add_last);
    add_column(sources.ordinal_text, written_form, add_last);
    add_column(sources.ordinal_suffix_list, [](std::string_view line) { return std::optional(line); }, add_last);
    add_column(sources.ordinal_suffix_variants, written_form, add_last);
    add_all_chars(set, vulgar_fraction_signs);
    return set;
}

CharHashSet derive_ur_word_end_chars(const UrduWordSources& sources)
{
    CharHashSet set;
    add_all_chars(set, urdu_word_end_seed);
    add_last_chars(set, sources.month_names);
    add_last_chars(set, sources.era_forms);
    add_last_chars(set, sources.postpositions);
    for (std::string_view text : sources.number_word_texts)
        add_column(text, spoken_form, [&](std::string_view word) { add_last_char(set, word); });
    return set;
}

CharHashSet derive_ur_date_chars(const UrduWordSources& sources)
{
    CharHashSet set;
    add_all_chars(set, urdu_date_separators);
    add_all_chars(set, sources.month_names);
    add_all_chars(set, sources.era_forms);
    add_all_chars(set, sources.year_words);
    add_all_chars(set, sources.postpositions);
    for (std::string_view text : sources.number_word_texts)
        add_column(text, spoken_form, [&](std::string_view words) { add_all_chars(set, words); });
    return set;
}

const CharHashSet& ar_unit_start_chars()
{
    static const BuiltOnce<CharHashSet> set(build_ar_unit_start_chars);
    return set.get();
}

const CharHashSet& hi_word_end_chars()
{
    static const BuiltOnce<CharHashSet> set(build_hi_word_end_chars);
    return set.get();
}

const CharHashSet& hi_fraction_ordinal_end_chars()
{
    static const BuiltOnce<CharHashSet> set(build_hi_fraction_ordinal_end_chars);
    return set.get();
}

const CharHashSet& ur_word_end_chars()
{
    static const BuiltOnce<CharHashSet> set(build_ur_word_end_chars);
    return set.get();
}

const CharHashSet& ur_date_chars()
{
    static const BuiltOnce<CharHashSet> set(build_ur_date_chars);
    return set.get();
}

const CharHashSet& ur_time_chars()
{
    static const BuiltOnce<CharHashSet> set(build_time_chars);
    return set.get();
}

} // namespace tavro::normaliser
