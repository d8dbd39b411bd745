#pragma once
// The twelve Portuguese taggers. Each writes the finished token text of
// every span it proposes (kind 0), with its own path weight, set by the
// language object; rendering has nothing left to do.

#include "lang/common/date_frame.h"
#include "lang/pt/graph_utils.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavro::normaliser {
class SpanMatcher;
}

namespace tavro::normaliser::pt {

// The words around a day and month: a date stands after "até" ("até
// 31/12", "no dia 2/1"), a fraction before "do" or "hora" ("até 1/3 do
// valor", "em 1/2 hora"), and "de 10/7 a 31/7" is a range of dates.
inline constexpr std::array<std::u32string_view, 6> pt_date_before_words{U"até", U"em", U"dia", U"desde", U"no", U"ao"};
inline constexpr std::array<std::u32string_view, 8> pt_quantity_after_words{U"de", U"do", U"da", U"dos", U"das",
                                                                            U"hora", U"horas", U"por cento"};
inline constexpr std::array<std::u32string_view, 3> pt_range_opener_words{U"de", U"do", U"desde"};
inline constexpr std::array<std::u32string_view, 3> pt_range_joiner_words{U"a", U"ao", U"até"};
// "no dia 2/5" is a date; so is "em 1/5 de cada ano", "até 6/8 de
// manhã" and "de 1/7 a 31/8 de segunda a sábado", where "de" goes on the
// date; "do 1/7 ao 3/8" and "de 1/7 a 3/8 para férias" are ranges of dates.
inline constexpr std::array<std::u32string_view, 1> pt_only_date_before_words{U"dia"};
inline constexpr std::array<std::u32string_view, 27> pt_date_after_words{
    U"de cada mês",   U"de cada ano",  U"deste ano",       U"de este ano",  U"desse ano",     U"do próximo ano",
    U"do ano que vem", U"de manhã",    U"de tarde",        U"de noite",     U"de madrugada",  U"da manhã",
    U"da tarde",      U"da noite",     U"de segunda",      U"de terça",     U"de quarta",     U"de quinta",
    U"de sexta",      U"de sábado",    U"de domingo",      U"para férias",  U"por férias",    U"para obras",
    U"para balanço",  U"para inventário", U"para reformas"};
inline constexpr std::array<std::u32string_view, 2> pt_dated_range_opener_words{U"do", U"desde"};
inline constexpr DateFrameWords pt_date_frame{pt_date_before_words,      pt_quantity_after_words,
                                              pt_range_opener_words,     pt_range_joiner_words,
                                              pt_only_date_before_words, pt_date_after_words,
                                              pt_dated_range_opener_words};

class PtTagger : public Tagger {
public:
    explicit PtTagger(std::int64_t weight) : weight_(weight) {}
    std::int64_t weight() const { return weight_; }

protected:
    std::int64_t weight_;
};

#define PT_TAGGER(Name)                                                                              \
    class Name final : public PtTagger {                                                             \
    public:                                                                                          \
        using PtTagger::PtTagger;                                                                    \
        void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override; \
    };

PT_TAGGER(PtWhitelistTagger)
PT_TAGGER(PtDateTagger)
PT_TAGGER(PtTimeTagger)
PT_TAGGER(PtMeasureTagger)
PT_TAGGER(PtFractionTagger)
PT_TAGGER(PtDecimalTagger)
PT_TAGGER(PtOrdinalTagger)
PT_TAGGER(PtCardinalTagger)
PT_TAGGER(PtMoneyTagger)
PT_TAGGER(PtTelephoneTagger)
PT_TAGGER(PtElectronicTagger)

#undef PT_TAGGER

// How the electronic tagger reads a whole word: as no address, as a domain
// with no protocol or "@" ("abc.pt"), or as another address.
enum class PtAddress : std::uint8_t { none, bare_domain, other };
PtAddress pt_address_of(Chars word);

// The last resort: plain words and bracketed phoneme markup; a word that
// holds a digit or a money sign may hold no punctuation of the span matcher.
class PtWordTagger final : public PtTagger {
public:
    PtWordTagger(const SpanMatcher& matcher, std::int64_t weight) : PtTagger(weight), matcher_(matcher) {}
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;

private:
    const SpanMatcher& matcher_;
};

// Whether the content of a bracket span is phoneme markup: letter codes
// ("HH AH0") or symbols of the phoneme inventory with stress marks and
// separators.
bool pt_is_markup(Chars content, const SpanMatcher& matcher);

} // namespace tavro::normaliser::pt
