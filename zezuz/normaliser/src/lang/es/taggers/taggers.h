#pragma once
// The twelve Spanish readers, in the group's order (es_language.h). Each proposes
// bare spans; the number readers report their readings through a
// ReadingSink and render by running again.

#include "lang/es/taggers/cardinal.h"
#include "lang/common/date_frame.h"
#include "lang/es/taggers/reader.h"
#include "language.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavro::normaliser::es {

inline constexpr std::int64_t es_whitelist_weight = 1010000;
inline constexpr std::int64_t es_number_weight = 1100000;
inline constexpr std::int64_t es_word_weight = 200000000;
// The words around a day and month: a date stands after "el" ("el 24/12",
// "hasta el 31.1"), a fraction or decimal before "de" ("el 1/3 de los
// encuestados"), and "de 10/7 a 31/7" is a range of dates.
inline constexpr std::array<std::u32string_view, 5> es_date_before_words{U"el", U"del", U"al", U"desde", U"hasta"};
inline constexpr std::array<std::u32string_view, 5> es_quantity_after_words{U"de", U"del", U"hora", U"horas",
                                                                            U"por ciento"};
inline constexpr std::array<std::u32string_view, 3> es_range_opener_words{U"de", U"del", U"desde"};
inline constexpr std::array<std::u32string_view, 3> es_range_joiner_words{U"a", U"al", U"hasta"};
// "el día 5/10" is a date; so is "el 1/5 de cada año", "el 6/8 de
// madrugada" and "del 1/7 al 31/8 de lunes a sábado", where "de" goes on
// the date; "del 3/9 al 8/9" and "de 1/7 a 3/8 por vacaciones" are ranges
// of dates.
inline constexpr std::array<std::u32string_view, 1> es_only_date_before_words{U"día"};
inline constexpr std::array<std::u32string_view, 25> es_date_after_words{
    U"de cada mes",      U"de cada año",      U"de este año",       U"de ese año",       U"de aquel año",
    U"del presente año", U"del próximo año",  U"del año próximo",   U"del año que viene", U"de madrugada",
    U"de noche",         U"de la mañana",     U"de la tarde",       U"de la noche",      U"de lunes",
    U"de martes",        U"de miércoles",     U"de jueves",         U"de viernes",       U"de sábado",
    U"de domingo",       U"por vacaciones",   U"por obras",         U"por reformas",     U"por inventario"};
inline constexpr std::array<std::u32string_view, 2> es_dated_range_opener_words{U"del", U"desde"};
inline constexpr DateFrameWords es_date_frame{es_date_before_words,      es_quantity_after_words,
                                              es_range_opener_words,     es_range_joiner_words,
                                              es_only_date_before_words, es_date_after_words,
                                              es_dated_range_opener_words};

// A reader that renders by running its routine again (reader.h).
template <void (*scan)(Chars, std::size_t, ReadingSink&)>
class EsRerunReader final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        es_propose_with(scan, chars, pos, out);
    }
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override
    {
        es_render_with(scan, chars, start, candidate);
    }
};

void es_scan_whitelist(Chars chars, std::size_t pos, ReadingSink& sink);
void es_scan_measures(Chars chars, std::size_t start, ReadingSink& sink);
void es_scan_fractions(Chars chars, std::size_t start, ReadingSink& sink);
void es_scan_ordinals(Chars chars, std::size_t pos, ReadingSink& sink);
void es_scan_decimals(Chars chars, std::size_t start, ReadingSink& sink);
void es_scan_telephone_numbers(Chars chars, std::size_t start, ReadingSink& sink);
// No telephone number led by a digit, "(" or "+" is longer: a country code
// of "+" and three digits and two separators, "(800)", a separator and
// three segments of eight letters or digits apart by separators, then a
// separator, "ext.", a separator and four digits.
inline constexpr std::size_t es_longest_telephone = 48;
void es_scan_electronic(Chars chars, std::size_t start, ReadingSink& sink);
void es_scan_words(Chars chars, std::size_t pos, ReadingSink& sink);

using EsWhitelistTagger = EsRerunReader<es_scan_whitelist>;
using EsMeasureTagger = EsRerunReader<es_scan_measures>;
using EsCardinalTagger = EsRerunReader<es_cardinal_scan>;
using EsFractionTagger = EsRerunReader<es_scan_fractions>;
using EsOrdinalTagger = EsRerunReader<es_scan_ordinals>;
using EsDecimalTagger = EsRerunReader<es_scan_decimals>;
using EsTelephoneTagger = EsRerunReader<es_scan_telephone_numbers>;
using EsElectronicTagger = EsRerunReader<es_scan_electronic>;
using EsWordTagger = EsRerunReader<es_scan_words>;

// The time, date and money readers write the chosen reading from what they
// kept while proposing.
#define ES_READER(Name)                                                                                      \
    class Name final : public Tagger {                                                                       \
    public:                                                                                                  \
        void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const \
            override;                                                                                        \
        void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const      \
            override;                                                                                        \
    };

ES_READER(EsTimeTagger)
ES_READER(EsDateTagger)
ES_READER(EsMoneyTagger)

#undef ES_READER

} // namespace tavro::normaliser::es
