/*
 * Finds fractions written with a slash, single-character fraction signs, and either of them after
 * a whole number, and turns them into fraction tokens. One slash reader serves both kinds, since a
 * sign is looked up in a table and its written form is read as if it were sentence text. Matches
 * hold offsets and a table row instead of words, so propose can log them cheaply and render can
 * build the text later from the same sentence. The matching and field-writing functions are also
 * called for measures.
 */
#include "lang/en/taggers/fraction.h"

#include "built_once.h"
#include "lang/en/number_words.h"
#include "lang/en/packed_members.h"
#include "lang/en/taggers/taggers.h"
#include "shared_tables.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t fraction_weight = 1100000;
constexpr std::size_t max_part_run = 32;

struct SlashReading {
    std::size_t end, numerator_start, numerator_end, denominator_start, denominator_end;
};

// The written fraction of every sign row as code points.
std::vector<CodePoints> build_vulgar_written()
{
    // The order must stay that of the table's entries, because FractionMatch::row indexes both
    // lists.
    std::vector<CodePoints> out;
    for (const WordTableEntry& e : en_vulgar_fraction_table().entries)
        out.push_back(to_code_points(e.spoken));
    return out;
}

const std::vector<CodePoints>& vulgar_written()
{
    return built_once<std::vector<CodePoints>, build_vulgar_written>();
}

bool vulgar_sign_at(Chars chars, std::size_t p)
{
    return table_key_at(en_vulgar_fraction_table(), chars, p);
}

bool en_fraction_start_at(Chars chars, std::size_t p)
{
    if (p >= chars.size())
        return false;
    if (!is_ascii_digit(chars[p]))
        return chars[p] >= 0x80 && vulgar_sign_at(chars, p);
    // For "1 / 2" the run ends at 1, the spaced slash covers 1 to 3 and the denominator digit is
    // looked for at 4.
    const std::size_t q = number_run_end(chars, p);
    return (peek(chars, q) == '/' && is_ascii_digit(peek(chars, q + 1))) ||
           (text_at(chars, q, " / ") && is_ascii_digit(peek(chars, q + 3)));
}

std::optional<std::size_t> en_fraction_part_ok(Chars text, std::size_t p)
{
    if (!is_ascii_digit(peek(text, p)))
        return std::nullopt;
    const std::size_t q = number_run_end(text, p);
    // The length test comes first, so an overlong run is never turned into words. A part that
    // passes is known to have cardinal words, which the field writer later relies on.
    if (q - p > max_part_run || !en_cardinal_words(ascii_text(text, p, q)))
        return std::nullopt;
    return q;
}

template <class Report>
void en_match_slash_fractions(Chars text, std::size_t p, const Report& report)
{
    if (!en_fraction_start_at(text, p))
        return;
    const auto q = en_fraction_part_ok(text, p);
    if (!q)
        return;
    const auto denominators = [&](std::size_t from) {
        const auto d = en_fraction_part_ok(text, from);
        if (!d)
            return;
        report(SlashReading{*d, p, *q, from, *d});
        // "1/4th" is reported twice, ending at 3 and at 5, with the same denominator span, so the
        // ending never reaches the spoken fields. The + 2 relies on each ordinal ending being two
        // characters long.
        for (std::string_view suffix : ordinal_endings)
            if (text_at(text, *d, suffix))
                report(SlashReading{*d + 2, p, *q, from, *d});
    };
    if (peek(text, *q) == '/')
        denominators(*q + 1);
    if (text_at(text, *q, " / "))
        denominators(*q + 3);
}

std::string fields_or_empty(Chars chars, const FractionMatch& m)
{
    std::string text;
    if (!in_propose_mode())
        en_write_fraction_fields(chars, m, text);
    return text;
}

void add_written(Chars chars, std::size_t p, std::size_t integer_start, std::size_t integer_end,
                 BestPerEnd<FractionMatch>& out)
{
    en_match_slash_fractions(chars, p, [&](const SlashReading& r) {
        // Equal integer_start and integer_end mean that there is no whole number in front.
        const FractionMatch m{false, 0, u32(integer_start), u32(integer_end), u32(r.numerator_start),
                              u32(r.numerator_end), u32(r.denominator_start), u32(r.denominator_end)};
        out.insert(u32(r.end), 0, fields_or_empty(chars, m), m);
    });
}

void en_match_vulgar_fractions(Chars chars, std::size_t p, std::size_t integer_start, std::size_t integer_end,
                               BestPerEnd<FractionMatch>& out)
{
    if (p >= chars.size())
        return;
    const WordTable& table = en_vulgar_fraction_table();
    PrefixWalk walk = word_table_prefix_walk(table, chars, p);
    while (const auto match = word_table_prefix_next(walk)) {
        // The row is the entry's distance from the start of the table and must fit in 16 bits.
        const auto row = static_cast<std::uint16_t>(match->entry - table.entries.data());
        const CodePoints& written = vulgar_written().at(row);
        en_match_slash_fractions(written, 0, [&](const SlashReading& r) {
            // The reading has to use up the row's whole written form; for a row written "1/2" that
            // is an end of 3. The end reported below is that of the sign in the sentence, not this
            // one.
            if (r.end != written.size())
                return;
            const FractionMatch m{true, row, u32(integer_start), u32(integer_end), u32(r.numerator_start),
                                  u32(r.numerator_end), u32(r.denominator_start), u32(r.denominator_end)};
            out.insert(u32(p + match->consumed), 0, fields_or_empty(chars, m), m);
        });
    }
}

std::string span_cardinal_words_or_empty(Chars text, std::size_t from, std::size_t to)
{
    return en_cardinal_words(ascii_text(text, from, to)).value_or(std::string());
}

std::string fraction_token_text(Chars chars, const FractionMatch& m)
{
    std::string text = "fraction { ";
    en_write_fraction_fields(chars, m, text);
    text += " }";
    return text;
}

} // namespace

// The measure tagger stores its unit in slot 8, right behind these eight values, so a further
// member would collide with it.
void FractionMatch::pack(std::uint32_t* v) const { pack_members(*this, v); }
FractionMatch FractionMatch::unpack(const std::uint32_t* v) { return unpack_members<FractionMatch>(v); }

const WordTable& en_vulgar_fraction_table()
{
    return built_once<WordTable, build_vulgar_fraction_table>();
}

void en_match_fractions(Chars chars, std::size_t s, BestPerEnd<FractionMatch>& out)
{
    const std::size_t h = is_ascii_digit(peek(chars, s)) ? number_run_end(chars, s) : s;
    // A quick way out before number words are built: a fraction must start at s, directly after
    // the digit run (a sign, as in "3½"), or one space after it (as in "3 1/2").
    if (!en_fraction_start_at(chars, s) && !en_fraction_start_at(chars, h) &&
        !(peek(chars, h) == ' ' && en_fraction_start_at(chars, h + 1)))
        return;
    add_written(chars, s, s, s, out);
    en_match_vulgar_fractions(chars, s, s, s, out);
    if (!is_ascii_digit(peek(chars, s)))
        return;
    if (!vulgar_sign_at(chars, h) && !(peek(chars, h) == ' ' && en_fraction_start_at(chars, h + 1)))
        return;
    const auto e = en_fraction_part_ok(chars, s);
    if (!e)
        return;
    // A slash fraction needs the space, as "31/2" is simply thirty-one over two. In "3 1/2" the
    // integer is 0 to 1, the numerator 2 to 3, the denominator 4 to 5.
    if (peek(chars, *e) == ' ')
        add_written(chars, *e + 1, s, *e, out);
    en_match_vulgar_fractions(chars, peek(chars, *e) == ' ' ? *e + 1 : *e, s, *e, out);
}

void en_write_fraction_fields(Chars chars, const FractionMatch& m, std::string& out)
{
    if (m.integer_start < m.integer_end) {
        push_quoted_field(out, "integer_part", span_cardinal_words_or_empty(chars, m.integer_start, m.integer_end));
        out.push_back(' ');
    }
    // For a sign the offsets count from the start of the row's written fraction, so reading them
    // against the sentence would pick up unrelated characters.
    const Chars source = m.vulgar ? Chars(vulgar_written().at(m.row)) : chars;
    push_quoted_field(out, "numerator", span_cardinal_words_or_empty(source, m.numerator_start, m.numerator_end));
    out.push_back(' ');
    push_quoted_field(out, "denominator",
                      span_cardinal_words_or_empty(source, m.denominator_start, m.denominator_end));
}

void FractionTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_digit(peek(chars, pos)) && !vulgar_sign_at(chars, pos))
        return;
    BestPerEnd<FractionMatch> readings;
    en_match_fractions(chars, pos, readings);
    for (const auto& r : readings.entries) {
        // The boundary test sits here and not in the shared reader, because in a measure such as
        // "1/2kg" a unit may follow the fraction directly.
        if (!wanted_end_allows(r.end) || !en_is_boundary(chars, r.end))
            continue;
        // The reading's cost is left out of the weight, since en_match_fractions inserts its
        // readings at cost 0.
        propose_logged(out, fraction_kind, pos, r.end, fraction_weight, 0, packed_payload(fraction_payload_tag, r.payload),
                       [&] { return fraction_token_text(chars, r.payload); });
    }
}

void FractionTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    render_from_log(*this, fraction_kind, fraction_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        return fraction_token_text(chars, FractionMatch::unpack(p.values.data()));
                    });
}

} // namespace tavro::normaliser::en
