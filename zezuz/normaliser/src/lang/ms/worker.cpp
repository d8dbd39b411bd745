/*
 * Runs the Malay readers over one span in a fixed sequence and passes each reading, with an
 * integer weight and its rank, to the caller's callback. SpanFlags holds the character classes of
 * the span, which ms_tagger_worker uses to skip readers that need characters the span lacks. A
 * local Worker carries what the steps share: the one requested rank if there is one, the callback,
 * and the lowest weight emitted so far. Without a requested rank, that lowest weight can end the
 * sequence between groups of readers; with one, those early ends are off and the other ranks are
 * skipped.
 */
#include "lang/ms/worker.h"

#include "lang/common/number_signs.h"
#include "lang/common/numbers.h"
#include "lang/ms/readings.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <limits>

namespace tavro::normaliser::ms {
namespace {

// Keeps a reference to the callback, so it must not outlive the emit it was built with;
// ms_tagger_worker uses one per call.
class Worker {
public:
    Worker(std::optional<std::int32_t> only, const EmitReading& emit) : only_(only), emit_(emit) {}

    bool runs(std::int32_t rank) const { return !only_ || *only_ == rank; }
    // Whether proposing stops here: a reading cheaper than the limit was found.
    bool stops_below(std::int64_t limit) const { return !only_ && least_ < limit; }
    // Unlike stops_below, this also applies when one rank is requested. If that rank is
    // plain_word, no other reader runs, least_ keeps its maximum and the plain word is still
    // emitted.
    bool found_below(std::int64_t limit) const { return least_ < limit; }

    void add(std::int32_t rank, double base, Readings& readings)
    {
        for (Reading& reading : readings)
            add_one(rank, weight_from_cost(base + reading.score), reading.text);
    }
    void add_one(std::int32_t rank, std::int64_t weight, std::string& text)
    {
        least_ = std::min(least_, weight);
        // The text goes out by mutable reference, so the callback may take it over; nothing here
        // reads it afterwards.
        emit_(weight, rank, text);
    }

private:
    std::optional<std::int32_t> only_;
    const EmitReading& emit_;
    std::int64_t least_ = std::numeric_limits<std::int64_t>::max();
};

using Reader = void (*)(std::string_view, Readings&);

void run(Worker& worker, std::int32_t rank, double base, Reader reader, std::string_view span)
{
    if (!worker.runs(rank))
        return;
    Readings readings;
    reader(span, readings);
    worker.add(rank, base, readings);
}

// Two amounts of money apart by a dash, the joining word as its own token.
void read_money_ranges(Worker& worker, std::string_view span)
{
    for (std::string_view dash : {"-", "\u2013"}) {
        const auto sides = ms_split_at_dash(span, dash);
        if (!sides)
            continue;
        Readings lefts;
        Readings rights;
        ms_read_money(sides->left, lefts);
        if (lefts.empty())
            continue;
        ms_read_money(sides->right, rights);
        for (const Reading& a : lefts)
            for (const Reading& b : rights) {
                if (a.negative || b.negative)
                    continue;
                for (std::string_view word : {"hingga", "sampai"}) {
                    std::string text;
                    // The joined text closes the left token, adds a name token and opens the right
                    // one, leaving the first opening and the last closing brace to the caller. An
                    // empty left text gives an empty result, but the weight is still reported.
                    if (!a.text.empty())
                        text = a.text + " } tokens { name: \"" + std::string(word) + "\" } tokens { " + b.text;
                    worker.add_one(rank::money_range, weight_from_cost(1.08 + a.score + b.score), text);
                }
            }
    }
}

bool ends_in_ascii_letter(std::string_view span)
{
    return !span.empty() && is_ascii_letter(static_cast<unsigned char>(span.back()));
}

} // namespace

void SpanFlags::fold(char32_t c)
{
    // Flags only turn from false to true, so the order of characters does not matter and a growing
    // span can fold in just its new character.
    const bool letter = is_ascii_letter(c);
    digit = digit || (c >= '0' && c <= '9');
    vulgar_fraction = vulgar_fraction || is_vulgar_fraction(c);
    superscript = superscript || c == 0xB2 || c == 0xB3;
    // The no-break space U+00A0 counts too, so a span holding it skips the address, serial and
    // plain word steps.
    whitespace = whitespace || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0xA0;
    letter_like = letter_like || letter || c >= 0x80 || c == '$';
    word_like = word_like || letter || c >= 0x80 || c == ' ' || c == '\'' || c == '-' || c == '.' || c == '/';
    time_like = time_like || letter || c == ':' || c == '.';
    unit_like = unit_like || letter || (c >= 0x80 && is_alphabetic(c)) || c == '%' || c == 0xB0 || c == 0x3A9 ||
                c == 0x2030 || c == 0x2103 || c == 0x2109;
    decimal_mark = decimal_mark || c == ',' || c == '.';
}

SpanFlags SpanFlags::of(std::string_view text)
{
    SpanFlags flags;
    for (char32_t c : to_code_points(text))
        flags.fold(c);
    return flags;
}

// The flags must describe this same span: they gate the readers even when one rank is requested,
// so rendering needs the flags that proposing had.
void ms_tagger_worker(std::string_view span, const SpanFlags& flags, std::optional<std::int32_t> only,
                      const EmitReading& emit)
{
    Worker worker(only, emit);
    run(worker, rank::abbreviation, 1.01, ms_read_abbreviation, span);
    if (worker.stops_below(1060000))
        return;
    if (!flags.digit)
        run(worker, rank::roman, 1.08, ms_read_roman, span);
    if (!flags.digit && worker.stops_below(1090000))
        return;
    if (flags.digit) {
        if (flags.time_like)
            run(worker, rank::time, 1.09, ms_read_time, span);
        if (flags.word_like)
            run(worker, rank::date, 1.09, ms_read_date, span);
        if (flags.letter_like) {
            run(worker, rank::money, 1.09, ms_read_money, span);
            // read_money_ranges does not go through run, so its rank is checked here.
            if (worker.runs(rank::money_range))
                read_money_ranges(worker, span);
        }
        if (worker.stops_below(1100000))
            return;
        run(worker, rank::number, 1.1, ms_read_number, span);
        run(worker, rank::ordinal, 1.1, ms_read_ordinal, span);
        if (flags.decimal_mark || ends_in_ascii_letter(span))
            run(worker, rank::decimal, 1.1, ms_read_decimal, span);
        run(worker, rank::telephone, 1.1, ms_read_telephone, span);
    }
    // A span such as "½" has no ASCII digit and enters here by its vulgar fraction alone.
    if (flags.digit || flags.vulgar_fraction) {
        // A cheap earlier reading skips only the measure reader here; the fraction reader below is
        // still tried.
        if (flags.unit_like && !worker.stops_below(1110000))
            run(worker, rank::measure, 1.1, ms_read_measure, span);
        if (flags.vulgar_fraction || span.find('/') != std::string_view::npos ||
            span.find("\u2044") != std::string_view::npos)
            run(worker, rank::fraction, 1.1, ms_read_fraction, span);
    }
    if (worker.stops_below(1110000))
        return;
    if (!flags.whitespace &&
        (span.find('.') != std::string_view::npos || span.starts_with("http://") || span.starts_with("https://")))
        run(worker, rank::address, 1.11, ms_read_address, span);
    if (worker.stops_below(2000000))
        return;
    // A power or a serial code holds no whitespace.
    if ((flags.digit || flags.superscript) && !flags.whitespace)
        run(worker, rank::serial, 2.0, ms_read_serial, span);
    // The fallback carries an empty text and is emitted only if nothing in this call weighed less.
    if (worker.runs(rank::plain_word) && !flags.whitespace && !worker.found_below(ms_plain_word_weight)) {
        std::string text;
        worker.add_one(rank::plain_word, ms_plain_word_weight, text);
    }
}

} // namespace tavro::normaliser::ms
