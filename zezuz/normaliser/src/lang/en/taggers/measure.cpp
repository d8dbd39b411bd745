/*
 * Recognises quantities with their units, along with bare "per" units, letters joined to a number,
 * street addresses and equations, and proposes them as measure tokens. MeasureForms tries seven
 * numbered forms at one position and collects their readings by end, each with a compact payload.
 * During proposing the text stays empty; rendering finds the logged payload again and detail_text
 * turns it into words. Addresses and equations log no details, so their text comes from reading
 * the sentence a second time. The payload slots are a contract between the forms that fill them
 * and detail_text, which reads them by tag.
 */
#include "lang/en/taggers/measure.h"

#include "lang/common/span_white.h"
#include "lang/en/number_words.h"
#include "lang/en/taggers/decimal.h"
#include "lang/en/taggers/fraction.h"
#include "lang/en/taggers/street_address.h"
#include "lang/en/taggers/taggers.h"
#include "lang/en/taggers/units.h"
#include "lang/en/tagging_state.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t measure_base_weight = 1100000;
constexpr std::string_view negative_text = "negative: \"true\" ";

// Payload tags of the forms' details.
enum DetailTag : std::uint16_t {
    // Slots below 6 hold the DecimalMatch and slot 6 the DecimalSuffix. Slot 7 is the packed unit,
    // or slots 7 and 8 are the start and end of the letters.
    decimal_detail = 2,
    // Slots 0 to 5 hold the RangeReading in member order, slot 6 the packed unit, slot 7 is 1 for
    // a bare "1".
    cardinal_detail = 3,
    // Slots 0 to 7 hold the FractionMatch, slot 8 the packed unit.
    fraction_detail = 4,
    // Slot 0 is the unit's entry index.
    per_unit_detail = 5,
    // Slots below 6 hold the DecimalMatch, slot 6 the position of the hyphen.
    letters_detail = 6,
    phrase_detail = 7, // street addresses and equations: the text is rebuilt by reading again
};

// What follows the decimal number of form 1.
enum class DecimalSuffix : std::uint32_t { unit = 0, am = 1, fm = 2, letters = 3, times = 4 };

struct Joiner {
    std::string_view text;
    std::uint32_t word;
};
// The number is an index into joiner_words: 0 is "to", 1 is "by", 2 is "times". No two of these
// texts can match at the same place, so a number run has at most one joiner.
constexpr std::array<Joiner, 6> joiners{{{"-", 0}, {" - ", 0}, {" x ", 1}, {"x", 1}, {"*", 2}, {" * ", 2}}};
constexpr std::array<std::string_view, 3> joiner_words{" to ", " by ", " times "};

struct RangeReading {
    std::uint32_t kind = 0; // 0 one number, 1 range or dimension
    std::uint32_t first_start = 0, first_end = 0, second_start = 0, second_end = 0;
    std::uint32_t joiner = 0;
};

std::string en_span_cardinal_words(Chars chars, std::size_t from, std::size_t to)
{
    const auto words = en_cardinal_words_with_and(ascii_text(chars, from, to));
    return words ? words->words : std::string();
}

// The whole run of digits and commas at pos, never a shorter prefix.
std::optional<std::int64_t> en_digit_run_reading(Chars chars, std::size_t pos)
{
    const auto words = en_cardinal_words_with_and(ascii_text(chars, pos, number_run_end(chars, pos)));
    return words ? std::optional<std::int64_t>(words->cost) : std::nullopt;
}

// Yields the number at pos alone, the number joined to a second one, or both, each just where
// unit_test accepts its end. If the first number has no words nothing is returned; if the second
// has none, the range alone is lost.
BestPerEnd<RangeReading> en_cardinal_range_readings(Chars chars, std::size_t pos,
                                                     const std::function<bool(std::size_t)>& unit_test)
{
    BestPerEnd<RangeReading> out;
    if (!is_ascii_digit(peek(chars, pos)))
        return out;
    const std::size_t a = number_run_end(chars, pos);
    // The cheap tests on characters and units are made first and their hits remembered, so that
    // number words are not built for a number with no unit behind it.
    std::vector<std::pair<std::size_t, std::uint32_t>> remembered;
    for (const Joiner& j : joiners) {
        const std::size_t second = a + j.text.size();
        if (text_at(chars, a, j.text) && is_ascii_digit(peek(chars, second)) && unit_test(number_run_end(chars, second)))
            remembered.emplace_back(second, j.word);
    }
    const bool unit_after_first = unit_test(a);
    if (!unit_after_first && remembered.empty())
        return out;
    const auto first = en_digit_run_reading(chars, pos);
    if (!first)
        return out;
    if (unit_after_first)
        out.insert(u32(a), *first, {}, {0, u32(pos), u32(a), 0, 0, 0});
    for (const auto& [second, word] : remembered) {
        const auto cost = en_digit_run_reading(chars, second);
        const std::size_t end = number_run_end(chars, second);
        // For "2-3 kg", if unit_test accepts 3 but not 1, the one reading ends at 3 with the spans
        // 0 to 1 and 2 to 3 and joiner 0, spoken "two to three".
        if (cost)
            out.insert(u32(end), *first + *cost, {}, {1, u32(pos), u32(a), u32(second), u32(end), word});
    }
    return out;
}

struct Detail {
    std::uint8_t form = 0;
    TagPayload payload;
};

std::string range_words(Chars chars, const RangeReading& r)
{
    std::string words = en_span_cardinal_words(chars, r.first_start, r.first_end);
    if (r.kind == 1)
        words += std::string(joiner_words.at(r.joiner)) + en_span_cardinal_words(chars, r.second_start, r.second_end);
    return words;
}

} // namespace

void en_number_terms(Chars chars, std::size_t pos,
                     const std::function<void(std::size_t, std::int64_t, std::string)>& found)
{
    // With a test that accepts each end, "5-2" is offered both as "five" ending at 1 and as "five
    // to two" ending at 3. The equation reader can then take the shorter one and read the hyphen
    // as minus.
    const auto readings = en_cardinal_range_readings(chars, pos, [](std::size_t) { return true; });
    for (const auto& r : readings.entries)
        found(r.end, r.cost, in_propose_mode() ? std::string() : range_words(chars, r.payload));
}

namespace {

std::string units_field(const UnitRecord& r)
{
    std::string f;
    en_write_units_field(f, r);
    return f;
}

// The inner text of a detail; what render writes and text mode proposes.
std::string detail_text(Chars chars, std::size_t start, const Detail& d)
{
    const std::uint32_t* v = d.payload.values.data();
    // The payload carries no sign, so it is read again from the sentence. That is why start must
    // be the start of the span, with the minus, and not that of the number.
    const bool negative = peek(chars, start) == '-';
    std::string text;
    switch (d.payload.tag) {
    case decimal_detail: {
        const auto suffix = static_cast<DecimalSuffix>(v[6]);
        text = "decimal { ";
        if (suffix == DecimalSuffix::unit && negative)
            text += negative_text;
        en_write_decimal_fields(chars, DecimalMatch::unpack(v), text);
        text += " } ";
        switch (suffix) {
        case DecimalSuffix::unit: text += units_field(UnitRecord::unpack(v[7])); break;
        case DecimalSuffix::am: text += "units: \"AM\""; break;
        case DecimalSuffix::fm: text += "units: \"FM\""; break;
        case DecimalSuffix::letters: text += "units: \"" + utf8_text(chars, v[7], v[8]) + "\""; break;
        case DecimalSuffix::times: text += "units: \"x\""; break;
        }
        return text;
    }
    case cardinal_detail: {
        const RangeReading r{v[0], v[1], v[2], v[3], v[4], v[5]};
        text = "cardinal { ";
        if (negative)
            text += negative_text;
        // A bare 1 is written as a fixed "one"; other numbers and ranges go through range_words.
        text += "integer: \"" + (v[7] != 0 ? std::string("one") : range_words(chars, r)) + "\" } ";
        return text + units_field(UnitRecord::unpack(v[6]));
    }
    case fraction_detail:
        text = "fraction { ";
        en_write_fraction_fields(chars, FractionMatch::unpack(v), text);
        return text + " } " + units_field(UnitRecord::unpack(v[8]));
    // This form has no number, so the integer field holds a bare hyphen. The bytes C2 A0 are a
    // no-break space in UTF-8.
    case per_unit_detail:
        return "cardinal { integer: \"-\" } units: \"per\xC2\xA0" + en_unit_forms_table().at(v[0]).first +
               "\" preserve_order: true";
    case letters_detail:
        // The + 1 takes in the hyphen: for "COVID-19" slot 6 is 5, the units field becomes
        // "COVID-" and the decimal fields hold the 19.
        text = "units: \"" + utf8_text(chars, start, v[6] + std::size_t{1}) + "\" decimal { ";
        en_write_decimal_fields(chars, DecimalMatch::unpack(v), text);
        return text + " } preserve_order: true";
    default:
        return text;
    }
}

// A whole number of one to three digits as a decimal reading without a
// fractional part, for the suffix and letter forms (3-fold, 2x, COVID-19).
void whole_number_reading(Chars chars, std::size_t s, const EndTest& end_ok, BestPerEnd<DecimalMatch>& out)
{
    const std::size_t e = digit_run_end(chars, s);
    if (e > s && end_ok(e) && en_small_cardinal_words(ascii_text(chars, s, e)))
        out.insert(u32(e), 0, {}, {QuantityKind::none, 0, u32(s), u32(e), u32(e), u32(e)});
}

// Tries the forms at one position. Spans begin at pos_, with a leading minus included, while
// numbers are read from start_, one further on when there is a minus.
class MeasureForms {
public:
    MeasureForms(Chars chars, std::size_t pos, BestPerEnd<Detail>& out)
        : chars_(chars), pos_(pos), out_(out), negative_(peek(chars, pos) == '-'), start_(negative_ ? pos + 1 : pos),
          text_(!in_propose_mode())
    {
    }

    void run()
    {
        const char32_t first = peek(chars_, start_);
        const bool number = is_ascii_digit(first) || first == '.';
        // The number tested here must equal the one the form stores in its Detail, because render
        // passes the logged form on to rebuild_span_text.
        if (number && form_allowed(1))
            decimal_with_unit();
        if (number && form_allowed(2))
            cardinal_with_unit();
        // A leading minus is accepted for decimals and cardinals with a unit and for no other
        // form.
        if (negative_)
            return;
        if (form_allowed(3))
            fraction_with_unit();
        if (form_allowed(4))
            unit_alone();
        if (form_allowed(5))
            letters_before_number();
        if (form_allowed(6))
            phrases(6, "address", [this](PhraseReadings& found) { en_street_address_readings(chars_, pos_, found); });
        if (form_allowed(7))
            phrases(7, "math", [this](PhraseReadings& found) {
                en_equation_readings(chars_, pos_, en_number_terms, found);
            });
    }

private:
    void add(std::size_t end, std::int64_t cost, std::uint8_t form, const TagPayload& payload)
    {
        const Detail d{form, payload};
        // The forms write into the same out_, so readings of different forms that end at the same
        // place compete for one entry.
        out_.insert(u32(end), cost, text_ ? detail_text(chars_, pos_, d) : std::string(), d);
    }

    void decimal_with_unit()
    {
        BestPerEnd<DecimalMatch> readings;
        const EndTest unit_follows = [this](std::size_t p) { return en_unit_follows_decimal(chars_, p, negative_); };
        en_match_decimals(chars_, start_, false, unit_follows, readings);
        // Adds plain whole numbers, but just where an "x" or a hyphen with a letter follows, as in
        // "2x" or "3-fold".
        if (!negative_)
            whole_number_reading(chars_, start_, [this](std::size_t p) {
                const char32_t c = peek(chars_, p);
                return c == 'x' || c == 'X' || (c == '-' && is_ascii_letter(peek(chars_, p + 1)));
            }, readings);
        for (const auto& r : readings.entries) {
            TagPayload p{decimal_detail, {}};
            r.payload.pack(p.values.data());
            // A plain whole number gets no unit or radio band here. "3 kg" is left to
            // cardinal_with_unit, which also handles ranges and the bare 1.
            const bool whole = !r.payload.has_fraction() && r.payload.quantity == QuantityKind::none;
            const std::size_t w = skip_blanks(chars_, r.end);
            if (!whole) {
                BestPerEnd<UnitRecord> phrases;
                en_match_units(chars_, w, true, phrases);
                for (const auto& phrase : phrases.entries) {
                    p.values[6] = static_cast<std::uint32_t>(DecimalSuffix::unit);
                    p.values[7] = phrase.payload.pack();
                    add(phrase.end, r.cost + phrase.cost, 1, p);
                }
            }
            if (negative_)
                continue;
            if (!whole && (text_at(chars_, w, "AM") || text_at(chars_, w, "FM"))) {
                // If a decimal in "98.7 FM" ends at 4, w is 5 after the blank and the span ends at
                // 7. Slots 7 and 8 may still hold values from a unit phrase, but detail_text does
                // not read them for a band or for "x".
                const DecimalSuffix band = text_at(chars_, w, "AM") ? DecimalSuffix::am : DecimalSuffix::fm;
                p.values[6] = static_cast<std::uint32_t>(band);
                add(w + 2, r.cost, 1, p);
            }
            const char32_t after = peek(chars_, r.end);
            if (after == '-' && is_ascii_letter(peek(chars_, r.end + 1))) {
                p.values[6] = static_cast<std::uint32_t>(DecimalSuffix::letters);
                p.values[7] = u32(r.end + 1);
                // Each prefix of the letters becomes its own reading: "3-fold" gives the ends 3,
                // 4, 5 and 6. The condition looks at the last letter taken in, e - 1, so the loop
                // stops once that is no longer a letter.
                for (std::size_t e = r.end + 2; is_ascii_letter(peek(chars_, e - 1)); ++e) {
                    p.values[8] = u32(e);
                    add(e, r.cost, 1, p);
                }
            }
            if (after == 'x' || after == 'X') {
                p.values[6] = static_cast<std::uint32_t>(DecimalSuffix::times);
                add(r.end + 1, r.cost, 1, p);
            }
        }
    }

    void cardinal_with_unit()
    {
        const auto unit_follows = [this](std::size_t p) { return en_unit_follows_cardinal(chars_, p); };
        const auto readings = en_cardinal_range_readings(chars_, start_, unit_follows);
        for (const auto& r : readings.entries) {
            // True for a lone 1 and not for "10" or "1-2", whose readings end further on. It sets
            // the flag passed to en_match_units and the fixed "one" in the text.
            const bool one = peek(chars_, start_) == '1' && r.end == start_ + 1;
            BestPerEnd<UnitRecord> phrases;
            en_match_units(chars_, skip_blanks(chars_, r.end), !one, phrases);
            // The skip below needs the "s" to touch the number. "1980s" is dropped, since its
            // reading ends at 4 behind a 0 and the phrase ends at 5, while "15s" and "10 s" stay.
            for (const auto& phrase : phrases.entries) {
                // "2010s", "1980-90s": an "s" against a multiple of ten
                // names a decade, not seconds.
                if (phrase.end == r.end + 1 && peek(chars_, r.end) == 's' && r.end > start_ &&
                    peek(chars_, r.end - 1) == '0')
                    continue;
                const RangeReading& g = r.payload;
                TagPayload p{cardinal_detail,
                             {g.kind, g.first_start, g.first_end, g.second_start, g.second_end, g.joiner,
                              phrase.payload.pack(), one ? 1u : 0u}};
                add(phrase.end, r.cost + phrase.cost, 2, p);
            }
        }
    }

    void fraction_with_unit()
    {
        BestPerEnd<FractionMatch> readings;
        en_match_fractions(chars_, start_, readings);
        for (const auto& r : readings.entries) {
            BestPerEnd<UnitRecord> phrases;
            // The fraction reader does not ask for a word boundary, so the unit may follow
            // directly or after blanks.
            en_match_units(chars_, skip_blanks(chars_, r.end), true, phrases);
            for (const auto& phrase : phrases.entries) {
                TagPayload p{fraction_detail, {}};
                r.payload.pack(p.values.data());
                p.values[8] = phrase.payload.pack();
                add(phrase.end, r.cost + phrase.cost, 3, p);
            }
        }
    }

    void unit_alone()
    {
        std::vector<std::size_t> starts;
        if (peek(chars_, pos_) == '/') {
            // After a slash the unit is tried directly and, if a blank follows, behind that one
            // blank as well.
            starts.push_back(pos_ + 1);
            if (is_span_white(peek(chars_, pos_ + 1)))
                starts.push_back(pos_ + 2);
        }
        if (text_at(chars_, pos_, "per "))
            starts.push_back(pos_ + 4);
        for (std::size_t s : starts)
            en_walk_units(chars_, s, [&](std::size_t end, std::uint16_t entry) {
                // The same index is used on en_unit_table here and on en_unit_forms_table in
                // detail_text, so the rows of the two tables have to line up. The table weight
                // serves as the cost, there being no number to add.
                add(end, en_unit_table().entries.at(entry).weight, 4, {per_unit_detail, {entry}});
            });
    }

    void letters_before_number()
    {
        if (!is_ascii_letter(peek(chars_, pos_)))
            return;
        std::size_t r = pos_;
        while (is_ascii_letter(peek(chars_, r)))
            ++r;
        // The hyphen must come right after the whole run of letters. In "COVID-19" the run ends at
        // 5 and the number is read from 6.
        if (peek(chars_, r) != '-')
            return;
        BestPerEnd<DecimalMatch> readings;
        const EndTest end_ok = [this](std::size_t p) { return en_span_end_ok(chars_, p); };
        en_match_decimals(chars_, r + 1, false, end_ok, readings);
        whole_number_reading(chars_, r + 1, end_ok, readings);
        for (const auto& reading : readings.entries) {
            TagPayload p{letters_detail, {}};
            reading.payload.pack(p.values.data());
            p.values[6] = u32(r);
            add(reading.end, reading.cost, 5, p);
        }
    }

    template <class Read>
    void phrases(std::uint8_t form, std::string_view units, Read read)
    {
        PhraseReadings found;
        read(found);
        for (auto& r : found.entries) {
            std::string text;
            if (text_)
                text = "units: \"" + std::string(units) + "\" cardinal { integer: \"" + r.text +
                       "\" } preserve_order: true";
            // The payload is left empty and its tag tells render to read the phrase again, as
            // neither the address nor the equation reader hands back offsets.
            out_.insert(r.end, r.cost, std::move(text), Detail{form, {phrase_detail, {}}});
        }
    }

    Chars chars_;
    std::size_t pos_;
    BestPerEnd<Detail>& out_;
    // Must stay declared before start_, whose initialiser reads it: members are initialised in the
    // order of declaration, not in that of the constructor's list.
    bool negative_;
    std::size_t start_;
    bool text_;
};

std::string measure_token_text(const std::string& inner)
{
    return "measure { " + inner + " }";
}

} // namespace

void MeasureTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    BestPerEnd<Detail> found;
    MeasureForms(chars, pos, found).run();
    propose_found(out, chars, measure_kind, pos, measure_base_weight, found, measure_token_text);
}

void MeasureTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    // The weight is part of the lookup, so the candidate has to arrive with the weight it was
    // proposed with.
    const ProposalRecord* record = find_span_proposal(measure_kind, u32(start), candidate.end, candidate.weight);
    // Without a record, without a payload or for a phrase there is nothing to unpack, so the span
    // is read again; form 0 is passed when the form is unknown.
    if (record == nullptr || record->payload.tag == no_payload_tag || record->payload.tag == phrase_detail) {
        rebuild_span_text(*this, record == nullptr ? 0 : record->form, chars, start, candidate);
        return;
    }
    // Uses the same wrapper that propose hands to propose_found, which keeps the token text alike
    // on both paths.
    candidate.text = measure_token_text(detail_text(chars, start, {record->form, record->payload}));
}

} // namespace tavro::normaliser::en
