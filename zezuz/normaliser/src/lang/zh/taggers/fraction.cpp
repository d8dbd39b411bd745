// Fractions and percentages (mode 1): 3/4, 3分之1, 1又1/2, 1又2分之1,
// 百分之5, 5%, 12.5% and signed forms with '-', 负 or 負.

#include "lang/zh/numbers.h"
#include "lang/zh/taggers/date_reading.h"
#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/search.h"
#include "lang/zh/taggers/writers.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::zh {
namespace {

// Reads fractions and percentages that begin at the sink's start and emits each one with its end
// and a callback that writes its token text. zh_read_fractions filters on the first character,
// then makes a pass without a sign and, where a sign stands, one after it. In a pass, shapes_at
// collects the shapes built from whole numbers and words into a list that write_reading turns into
// text, while percent_with_decimals finds forms such as 12.5% and emits them itself. Slots and
// nodes hold positions in the sink's text rather than copies of digits, so they mean nothing apart
// from that text.
constexpr std::int64_t fraction_offset = -3000000;

// Unlike zh_magnitude_words, this list has 百 and 千 alone and leaves out 万亿 and 萬億. An entry must
// begin with a character of zh_magnitude_chars, because shapes_at tests that before it walks the
// list.
constexpr std::array<std::u32string_view, 29> denominator_words{
    U"百",   U"千",   U"万",   U"十万", U"百万", U"千万", U"亿",   U"十亿", U"百亿", U"千亿",
    U"萬",   U"十萬", U"百萬", U"千萬", U"億",   U"十億", U"百億", U"千億", U"拾萬", U"佰萬",
    U"仟萬", U"拾億", U"佰億", U"仟億", U"拾万", U"佰万", U"仟万", U"仟亿", U"佰亿"};

// Holds the signs, the first characters of denominator_words, and 分 for a bare 分之5. A new
// denominator word with another first character has to be added here too, or zh_read_fractions
// returns before trying it.
constexpr std::u32string_view entry_chars = U"%-万亿仟佰億分十千拾百萬負负";

// A field of a reading: absent, digits text[from, to) or a word.
struct Slot {
    enum class Kind : std::uint8_t { absent, digits, word } kind = Kind::absent;
    std::size_t from = 0, to = 0;
    std::u32string_view word;
};

Slot digits(std::size_t from, std::size_t to) { return {Slot::Kind::digits, from, to, {}}; }
Slot word(std::u32string_view w) { return {Slot::Kind::word, 0, 0, w}; }

struct Reading {
    std::size_t end;
    Slot numerator, denominator, integer_part; // written in this order when present
};

// The numbers at p: a 0 alone or 1 to 12 digits, each end.
template <class F>
void each_fraction_number(ZhText text, std::size_t p, F&& f)
{
    const ZhNumberEnds ends = zh_number_ends(text, p);
    for (std::size_t e = ends.first; !ends.empty() && e <= ends.last; ++e)
        f(e);
}

bool whole_number(ZhText text, std::size_t p, std::size_t& end)
{
    // The run counts as a whole or not at all: 05 and a run of 13 digits both fail. The end is set
    // even then, so callers use it only after a true result.
    end = zh_digit_run_end(text, p);
    return zh_whole_run_is_number(text, p, end);
}

void write_slot(std::string& out, std::string_view key, const Slot& slot, ZhText text, bool& first)
{
    if (slot.kind == Slot::Kind::absent)
        return;
    if (!first)
        out.push_back(' ');
    // The flag is shared by the calls for one reading. An absent slot returns before reaching it,
    // so the first field really written gets no separating space.
    first = false;
    out += key;
    out += ": \"";
    if (slot.kind == Slot::Kind::digits)
        zh_read_digits(text.subspan(slot.from, slot.to - slot.from), out);
    else
        zh_append_word(out, slot.word);
    out.push_back('"');
}

std::string sign_fields(std::size_t signs)
{
    std::string out = "fraction { ";
    for (std::size_t i = 0; i < signs; ++i)
        out += "negative: \"负\"";
    out.push_back(' ');
    return out;
}

// Readings whose order is the text's: the integer part, then the
// denominator or numerator as written.
struct Ordered {
    Reading reading;
    bool denominator_first;
};

void shapes_at(ZhText text, std::size_t p, std::vector<Ordered>& list)
{
    // The list is appended to, not cleared, and p must not lie past the text's end, or the
    // unsigned subtraction below would wrap.
    std::size_t n_end = 0;
    // 100% gets two readings: this one with 百 in both places, and the general one below with the
    // digits 100 over 百.
    if (text.size() - p >= 4 && zh_starts_with(text, p, U"100%"))
        list.push_back({{p + 4, word(U"百"), word(U"百"), {}}, false});
    if (p < text.size() && is_ascii_digit(text[p]) && whole_number(text, p, n_end)) {
        const Slot n = digits(p, n_end);
        if (zh_at(text, n_end, U'%'))
            list.push_back({{n_end + 1, n, word(U"百"), {}}, false});
        // The number before the mark is fixed, but the one after it may stop at each digit: 3/45
        // gives 3/4 and 3/45, while 3/05 gives only 3/0.
        if (zh_at(text, n_end, U'/'))
            each_fraction_number(text, n_end + 1, [&](std::size_t m) { list.push_back({{m, n, digits(n_end + 1, m), {}}, false}); });
        if (zh_starts_with(text, n_end, U"分之"))
            each_fraction_number(text, n_end + 2, [&](std::size_t m) { list.push_back({{m, digits(n_end + 2, m), n, {}}, true}); });
        std::size_t m_end = 0;
        // After 又 the first number becomes the integer part. In 1又1/2 the second number is the
        // numerator and k ends the denominator; in 1又2分之1 the second is the denominator and k ends
        // the numerator.
        if (zh_at(text, n_end, U'又') && n_end + 1 < text.size() && is_ascii_digit(text[n_end + 1]) &&
            whole_number(text, n_end + 1, m_end)) {
            const Slot m = digits(n_end + 1, m_end);
            if (zh_at(text, m_end, U'/'))
                each_fraction_number(text, m_end + 1,
                            [&](std::size_t k) { list.push_back({{k, m, digits(m_end + 1, k), n}, false}); });
            if (zh_starts_with(text, m_end, U"分之"))
                each_fraction_number(text, m_end + 2,
                            [&](std::size_t k) { list.push_back({{k, digits(m_end + 2, k), m, n}, true}); });
        }
    }
    auto magnitude = [&](std::size_t q, Slot denominator) {
        if (zh_starts_with(text, q, U"分之"))
            each_fraction_number(text, q + 2, [&](std::size_t k) { list.push_back({{k, digits(q + 2, k), denominator, {}}, true}); });
    };
    // The empty slot is an absent denominator, so 分之5 is written with a numerator field alone.
    magnitude(p, {});
    // 分之 has to follow the word directly. For 百万分之3 the entry 百 matches the text but adds nothing,
    // and 百万 gives the reading.
    if (p < text.size() && zh_is_magnitude_char(text[p]))
        for (std::u32string_view w : denominator_words)
            if (zh_starts_with(text, p, w))
                magnitude(p + w.size(), word(w));
}

std::string write_reading(const Ordered& o, std::size_t signs, ZhText text)
{
    std::string out = sign_fields(signs);
    bool first = true;
    const Reading& r = o.reading;
    write_slot(out, "integer_part", r.integer_part, text, first);
    if (o.denominator_first) {
        write_slot(out, "denominator", r.denominator, text, first);
        write_slot(out, "numerator", r.numerator, text, first);
    } else {
        write_slot(out, "numerator", r.numerator, text, first);
        write_slot(out, "denominator", r.denominator, text, first);
    }
    out += " }";
    return out;
}

// 12.5%: a chain of decimal pieces before the sign.
void percent_with_decimals(ZhCandidateSink& sink, std::size_t p, std::size_t signs)
{
    const ZhText text = sink.text();
    const std::size_t scan = kept_run_end<ZhPercentRunEnd>(
        text, p, [&](std::size_t at) { return is_ascii_digit(text[at]) || text[at] == U'.'; });
    // Most starts leave here, before a node is built: the run of digits and points must be closed
    // by a percent sign.
    if (!zh_at(text, scan, U'%'))
        return;
    std::vector<ZhPointNode> store;
    // Every node ends inside the run of digits and points before the sign.
    std::vector<std::int32_t> ends_from_p(scan + 1 - p, -1); // the node ending there
    const auto ends = [&](std::size_t at) -> std::int32_t& { return ends_from_p[at - p]; };
    auto emit_at = [&](std::size_t at, std::int32_t node) {
        // The run holds no percent sign, so this passes only for a node ending at scan. Shorter
        // nodes serve as steps towards it.
        if (!zh_at(text, at, U'%'))
            return;
        sink.emit(at + 1, fraction_offset, [&] {
            std::string out = sign_fields(signs);
            out += "integer_part: \"";
            zh_write_point_chain(text, store, node, out);
            out += "\" denominator: \"百\" }";
            return out;
        });
    };
    // A sign with no number before it would be an empty value, which no
    // sentence can speak: it stays a character as written.
    std::vector<std::pair<std::size_t, std::int32_t>> work{{p, -1}};
    while (!work.empty()) {
        const auto [q, parent] = work.back();
        work.pop_back();
        // The depth is not stored but counted along the parents, and a chain of
        // zh_most_chained_decimals nodes is not extended.
        std::size_t depth = 0;
        for (std::int32_t i = parent; i >= 0; i = store[static_cast<std::size_t>(i)].parent)
            ++depth;
        if (depth >= zh_most_chained_decimals)
            continue;
        const ZhNumberEnds ints = zh_number_ends(text, q);
        for (std::size_t i = ints.first; !ints.empty() && i <= ints.last; ++i) {
            if (!zh_at(text, i, U'.'))
                continue;
            const std::size_t frac_run = zh_digit_run_end(text, i + 1);
            // Starting two past the integer's end demands at least one digit after the point, so
            // "12.%" makes no node.
            for (std::size_t f = i + 2; f <= frac_run; ++f) {
                // The first node to reach an end keeps it, which gives one reading per end and
                // stops repeated work. In 1.234.5% both 1.2 with 34.5 and 1.23 with 4.5 end at the
                // sign; the stack takes the later position first, so 1.23 with 4.5 is kept.
                if (ends(f) != -1)
                    continue;
                store.push_back({static_cast<std::uint32_t>(q), static_cast<std::uint32_t>(i),
                                 static_cast<std::uint32_t>(f), parent});
                ends(f) = static_cast<std::int32_t>(store.size() - 1);
                emit_at(f, ends(f));
                work.push_back({f, ends(f)});
            }
        }
    }
}

} // namespace

void zh_read_fractions(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    const char32_t c = text[start];
    if (is_ascii_digit(c)) {
        // A cheap way out for plain numbers: without one of the characters of
        // zh_fraction_after_digits behind the digits, no shape below can match.
        const std::size_t run = zh_digit_run_end(text, start);
        if (run >= text.size() || zh_fraction_after_digits.find(text[run]) == std::u32string_view::npos)
            return;
    } else if (entry_chars.find(c) == std::u32string_view::npos) {
        return;
    }
    const std::size_t hyphens = zh_hyphen_run_end(text, start) - start;
    const bool fu = c == U'负' || c == U'負';
    // 负 is not part of the hyphen run, so it adds its own pass.
    const std::size_t passes = fu ? hyphens + 1 : hyphens;
    std::vector<Ordered> list;
    // Every shape starts with something else than a sign, and one sign at
    // most is read: "--3/4" is a dash and a negative fraction. So no pass
    // past the first sign is tried, where each dash of a run was.
    for (std::size_t signs = 0; signs <= std::min<std::size_t>(passes, 1); ++signs) {
        const std::size_t p = signs <= hyphens ? start + signs : start + 1;
        // For "-3/4" the unsigned pass stops here and the signed one reads from the 3. For "--3/4"
        // both passes stop, and the negative fraction is found from the second dash's own start.
        if (p >= text.size() || text[p] == U'-')
            continue;
        list.clear();
        shapes_at(text, p, list);
        for (const Ordered& o : list)
            if (signs > 0 || !zh_month_and_day_after_date_word(text, p, o.reading.end))
                sink.emit(o.reading.end, fraction_offset, [&] { return write_reading(o, signs, text); });
        percent_with_decimals(sink, p, signs);
    }
}

} // namespace tavro::normaliser::zh
