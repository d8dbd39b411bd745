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
inline constexpr DateFrameWords pt_date_frame{pt_date_before_words, pt_quantity_after_words, pt_range_opener_words,
                                              pt_range_joiner_words};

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
