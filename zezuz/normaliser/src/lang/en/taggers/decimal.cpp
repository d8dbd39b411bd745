/*
 * Finds decimals and numbers with a magnitude word at one position, keeps the best reading for
 * each end and turns it into token text. en_match_decimals tries the possible ends and records
 * each reading as a DecimalMatch, which holds offsets and a table row but no words. The tagger
 * packs that match into the candidate's payload, so render can unpack it and build the text that
 * propose mode left out. Both paths go through en_write_decimal_fields, which keeps their text the
 * same.
 */
#include "lang/en/taggers/decimal.h"

#include "built_once.h"
#include "lang/en/number_words.h"
#include "lang/en/packed_members.h"
#include "lang/en/taggers/taggers.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t decimal_base_weight = 1100000;

constexpr std::string_view scale_word_text =
    "thousand\nmillion\nbillion\ntrillion\nquadrillion\nquintillion\nsextillion\nseptillion\noctillion\n"
    "nonillion\ndecillion\nundecillion\nduodecillion\ntredecillion\nquattuordecillion\nquindecillion\n"
    "sexdecillion\nseptendecillion\noctodecillion\nnovemdecillion\nvigintillion\ncentillion\n";

// "M" also begins "MLN", and "b" begins "bn", so one position can yield two keys with different
// ends.
constexpr std::string_view quantity_abbreviation_text = "M\tmillion\nMLN\tmillion\nm\tmillion\nmln\tmillion\n"
                                                        "B\tbillion\nb\tbillion\nBN\tbillion\nbn\tbillion\n"
                                                        "K\tthousand\nk\tthousand\n";

template <class Report>
void walk_table(const WordTable& table, Chars chars, std::size_t pos, QuantityKind kind, bool skip_thousand,
                const Report& report)
{
    PrefixWalk walk = word_table_prefix_walk(table, chars, pos);
    while (const auto match = word_table_prefix_next(walk)) {
        // The test is on the written key, so leaving out thousands has to name the word and both
        // abbreviations.
        const std::string& key = match->entry->written;
        if (skip_thousand && (key == "thousand" || key == "k" || key == "K"))
            continue;
        // The row is the distance from the first entry, so it is valid for this table alone and
        // has to travel with kind.
        report(pos + match->consumed, kind, static_cast<std::uint16_t>(match->entry - table.entries.data()));
    }
}

template <class Report>
void en_walk_quantity_words(Chars chars, std::size_t pos, bool abbreviations, bool skip_thousand,
                            const Report& report)
{
    if (pos >= chars.size())
        return;
    walk_table(en_scale_word_table(), chars, pos, QuantityKind::scale_word, skip_thousand, report);
    if (abbreviations)
        walk_table(en_quantity_abbreviation_table(), chars, pos, QuantityKind::abbreviation, skip_thousand,
                   report);
}

// Allows the quantity directly after the number or after exactly one space, the same two places
// the matcher walks later.
bool quantity_follows(Chars chars, std::size_t pos, bool abbreviations)
{
    return en_quantity_word_at(chars, pos, abbreviations) ||
           (peek(chars, pos) == ' ' && en_quantity_word_at(chars, pos + 1, abbreviations));
}

const std::string& quantity_spoken(const DecimalMatch& m)
{
    // Any kind but scale_word selects the abbreviations, so callers must rule out none first. The
    // at call throws on a row outside the table.
    const WordTable& table =
        m.quantity == QuantityKind::scale_word ? en_scale_word_table() : en_quantity_abbreviation_table();
    return table.entries.at(m.quantity_row).spoken;
}

std::string fields_or_empty(Chars chars, const DecimalMatch& m)
{
    std::string text;
    if (!in_propose_mode())
        en_write_decimal_fields(chars, m, text);
    return text;
}

std::string decimal_token_text(Chars chars, std::size_t start, const DecimalMatch& m)
{
    std::string text = "decimal { ";
    // The sign is looked for at start, because the match's own offsets begin after it.
    if (peek(chars, start) == '-')
        text += "negative: \"true\" ";
    en_write_decimal_fields(chars, m, text);
    text += " }";
    return text;
}

} // namespace

// Fills packed_size values, six for the six fields listed in members(); a new field needs both
// changed together.
void DecimalMatch::pack(std::uint32_t* v) const { pack_members(*this, v); }
DecimalMatch DecimalMatch::unpack(const std::uint32_t* v) { return unpack_members<DecimalMatch>(v); }

const WordTable& en_scale_word_table()
{
    // The plus turns the lambda into a plain function pointer. The table is a local static, so the
    // returned reference stays valid after the call.
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(scale_word_text); });
    return table.get();
}

const WordTable& en_quantity_abbreviation_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(quantity_abbreviation_text); });
    return table.get();
}

bool en_quantity_word_at(Chars chars, std::size_t pos, bool abbreviations)
{
    if (pos >= chars.size())
        return false;
    return table_key_at(en_scale_word_table(), chars, pos) ||
           (abbreviations && table_key_at(en_quantity_abbreviation_table(), chars, pos));
}

void en_match_decimals(Chars chars, std::size_t s, bool abbreviations, const EndTest& end_ok,
                       BestPerEnd<DecimalMatch>& out)
{
    const std::size_t h = number_run_end(chars, s);
    // Gathers fractions that can end here or can take a quantity, so an entry may be unfit as a
    // reading on its own.
    BestPerEnd<DecimalMatch> fractional;
    if (peek(chars, h) == '.') {
        const std::size_t f = h + 1;
        const std::size_t e = digit_run_end(chars, f);
        // A missing integer part, as in ".5", costs 0. An integer without words leaves cost empty,
        // which keeps the loop below from running.
        std::optional<std::int64_t> cost = 0;
        if (h != s) {
            const auto integer = en_cardinal_words_with_and(ascii_text(chars, s, h));
            cost = integer ? std::optional<std::int64_t>(integer->cost) : std::nullopt;
        }
        // Starts at h + 2 so that at least one digit follows the point. For "1.25" at 0, h is 1
        // and e is 4, so the ends 3 and 4 are tried.
        for (std::size_t j = h + 2; cost && j <= e; ++j) {
            if (end_ok(j) || quantity_follows(chars, j, abbreviations)) {
                fractional.insert(u32(j), *cost, {},
                                  {QuantityKind::none, 0, u32(s), u32(h), u32(f), u32(j)});
            }
        }
    }
    // Tests the end again, since some entries were let in just for the quantity after them.
    for (const auto& r : fractional.entries)
        if (end_ok(r.end))
            out.insert(r.end, r.cost, fields_or_empty(chars, r.payload), r.payload);
    // Extends each fraction by a quantity: in "1.5 million" the fraction ends at 3, the walk
    // starts at 4 and the reading ends at 11. The payload keeps the fraction's own end, not the
    // end of the span.
    for (const auto& r : fractional.entries) {
        const auto add = [&](std::size_t p, QuantityKind kind, std::uint16_t row) {
            if (!end_ok(p))
                return;
            DecimalMatch m = r.payload;
            m.quantity = kind;
            m.quantity_row = row;
            out.insert(static_cast<std::uint32_t>(p), r.cost, fields_or_empty(chars, m), m);
        };
        en_walk_quantity_words(chars, r.end, abbreviations, false, add);
        if (peek(chars, r.end) == ' ')
            en_walk_quantity_words(chars, r.end + 1, abbreviations, false, add);
    }
    // Whole numbers of one to three digits count just with a quantity behind them. Thousands are
    // skipped here, so "5 thousand" passes the check below but adds nothing, while "5 billion"
    // gives a reading that ends at 9.
    for (std::size_t k = 1; k <= 3 && is_ascii_digit(peek(chars, s + k - 1)); ++k) {
        const std::size_t u = s + k;
        if (!quantity_follows(chars, u, abbreviations) || !en_small_cardinal_words(ascii_text(chars, s, u)))
            continue;
        const auto add = [&](std::size_t p, QuantityKind kind, std::uint16_t row) {
            if (!end_ok(p))
                return;
            // Equal fraction offsets make has_fraction() false, which selects the integer branch
            // when the fields are written.
            const DecimalMatch m{kind, row, u32(s), u32(u), u32(u), u32(u)};
            out.insert(u32(p), 0, fields_or_empty(chars, m), m);
        };
        en_walk_quantity_words(chars, u, abbreviations, true, add);
        if (peek(chars, u) == ' ')
            en_walk_quantity_words(chars, u + 1, abbreviations, true, add);
    }
}

void en_write_decimal_fields(Chars chars, const DecimalMatch& m, std::string& out)
{
    const std::string integer = ascii_text(chars, m.integer_start, m.integer_end);
    if (m.has_fraction()) {
        if (!integer.empty()) {
            const auto words = en_cardinal_words_with_and(integer);
            push_quoted_field(out, "integer_part", words ? words->words : std::string());
            out.push_back(' ');
        }
        // This space is written with or without an integer part, so "1.5" gets two spaces between
        // its fields and ".5" starts with one.
        out.push_back(' ');
        const auto digits = en_spell_digit_by_digit(ascii_text(chars, m.fraction_start, m.fraction_end));
        push_quoted_field(out, "fractional_part", digits.value_or(std::string()));
    } else {
        // The lookup for small numbers is enough here, because en_match_decimals builds matches
        // without a fraction from at most three digits.
        push_quoted_field(out, "integer_part", en_small_cardinal_words(integer).value_or(std::string()));
        out.push_back(' ');
    }
    if (m.quantity != QuantityKind::none)
        push_quoted_field(out, "quantity", quantity_spoken(m));
}

void DecimalTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // Matching starts after the sign, but the candidate still starts at pos, so the minus belongs
    // to its span.
    const std::size_t i = peek(chars, pos) == '-' ? pos + 1 : pos;
    if (!is_ascii_digit(peek(chars, i)) && peek(chars, i) != '.')
        return;
    BestPerEnd<DecimalMatch> readings;
    // Abbreviations are off, so "2.5bn" is not read as a plain decimal with a quantity.
    en_match_decimals(chars, i, false, [chars](std::size_t p) { return en_span_end_ok(chars, p); }, readings);
    for (const auto& r : readings.entries) {
        // Passing the matcher's end test is not enough: the end must also be wanted and lie on a
        // boundary.
        if (!wanted_end_allows(r.end) || !en_is_boundary(chars, r.end))
            continue;
        const std::int64_t weight = r.cost + decimal_base_weight;
        propose_logged(out, decimal_kind, pos, r.end, weight, 0, packed_payload(decimal_payload_tag, r.payload),
                       [&] { return decimal_token_text(chars, pos, r.payload); });
    }
}

// Needs the same characters and start as propose, since the payload holds absolute offsets and the
// sign is read at start.
void DecimalTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    render_from_log(*this, decimal_kind, decimal_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        return decimal_token_text(chars, start, DecimalMatch::unpack(p.values.data()));
                    });
}

} // namespace tavro::normaliser::en
