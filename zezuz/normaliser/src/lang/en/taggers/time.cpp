#include "lang/en/taggers/time.h"

#include "lang/common/spaces.h"
#include "lang/en/date_time_tables.h"
#include "lang/en/number_words.h"
#include "lang/en/packed_members.h"
#include "lang/en/taggers/taggers.h"
#include "lang/en/tagging_state.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t time_weight = 1100000;

// Minutes and seconds: 01-59 and 10-59; "00" is read apart.
bool valid_two_digits(char32_t a, char32_t b)
{
    return is_ascii_digit(a) && is_ascii_digit(b) && ((a >= '1' && a <= '5') || (a == '0' && b != '0'));
}

class Scan {
public:
    Scan(Chars chars, const std::function<bool(std::size_t)>& end_ok, const TimeEmit& emit)
        : chars_(chars), end_ok_(end_ok), emit_(emit)
    {
    }

    void hour(std::size_t e, std::uint8_t value)
    {
        TimeParse r;
        r.hours = value;
        r.separator = static_cast<std::uint32_t>(e);
        suffix_step(e, r, false);
        const char32_t a = peek(chars_, e + 1), b = peek(chars_, e + 2);
        const char32_t sep = peek(chars_, e);
        if (sep == ':') {
            if (a == '0' && b == '0') {
                suffix_step(e + 3, r, true);
                seconds(e, with_minutes(r, 1));
            } else if (valid_two_digits(a, b)) {
                suffix_step(e + 3, with_minutes(r, 2), true);
                seconds(e, with_minutes(r, 2));
            }
        } else if (sep == '.') {
            if (a == '0' && b == '0')
                suffix_step(e + 3, r, false);
            else if (valid_two_digits(a, b))
                suffix_step(e + 3, with_minutes(r, 2), false);
        }
    }

private:
    static TimeParse with_minutes(TimeParse r, std::uint8_t kind)
    {
        r.minutes_kind = kind;
        return r;
    }

    void seconds(std::size_t e, TimeParse r)
    {
        if (peek(chars_, e + 3) != ':')
            return;
        const char32_t a = peek(chars_, e + 4), b = peek(chars_, e + 5);
        if (a == '0' && b == '0')
            r.seconds_kind = 1;
        else if (valid_two_digits(a, b))
            r.seconds_kind = 2;
        else
            return;
        suffix_step(e + 6, r, true);
    }

    void suffix_step(std::size_t a, const TimeParse& r, bool plain)
    {
        if (plain)
            zone_step(a, r);
        const std::size_t b = skip_blanks(chars_, a);
        if (b >= chars_.size())
            return;
        const WordTable& table = en_time_suffix_table();
        PrefixWalk walk = word_table_prefix_walk(table, chars_, b);
        while (const auto match = word_table_prefix_next(walk)) {
            TimeParse s = r;
            s.has_suffix = true;
            s.suffix_entry = static_cast<std::uint16_t>(match->entry - table.entries.data());
            zone_step(b + match->consumed, s);
        }
    }

    void zone_step(std::size_t a, const TimeParse& r)
    {
        if (a <= chars_.size() && end_ok_(a))
            emit_(a, r);
        const std::size_t b = skip_blanks(chars_, a);
        if (b >= chars_.size())
            return;
        const WordTable& table = en_time_zone_table();
        PrefixWalk walk = word_table_prefix_walk(table, chars_, b);
        while (const auto match = word_table_prefix_next(walk)) {
            const std::size_t end = b + match->consumed;
            if (!end_ok_(end))
                continue;
            TimeParse z = r;
            z.has_zone = true;
            z.zone_entry = static_cast<std::uint16_t>(match->entry - table.entries.data());
            emit_(end, z);
        }
    }

    Chars chars_;
    const std::function<bool(std::size_t)>& end_ok_;
    const TimeEmit& emit_;
};

// Two digits of minutes or seconds as spoken: "o five", "fifteen".
std::string two_digit_words(Chars chars, std::size_t at)
{
    const char32_t a = peek(chars, at), b = peek(chars, at + 1);
    if (a == '0' && is_ascii_digit(b))
        return "o " + en_cardinal_words(ascii_text(chars, at + 1, at + 2)).value_or(std::string());
    if (a >= '1' && a <= '5' && is_ascii_digit(b))
        return en_cardinal_words(ascii_text(chars, at, at + 2)).value_or(std::string());
    return std::string();
}

void push_kind(std::string& out, std::string_view key, std::uint8_t kind, Chars chars, std::size_t at)
{
    if (kind == 0)
        return;
    out.push_back(' ');
    push_quoted_field(out, key, kind == 1 ? std::string("zero") : two_digit_words(chars, at));
}

std::string time_token_text(Chars chars, const TimeParse& r)
{
    return "time { " + en_time_fields(chars, r) + " }";
}

} // namespace

void TimeParse::pack(std::uint32_t* v) const { pack_members(*this, v); }
TimeParse TimeParse::unpack(const std::uint32_t* v) { return unpack_members<TimeParse>(v); }

void en_time_scan(Chars chars, std::size_t pos, const std::function<bool(std::size_t)>& end_ok,
                  const TimeEmit& emit)
{
    const char32_t first = peek(chars, pos);
    if (!is_ascii_digit(first))
        return;
    const char32_t second = peek(chars, pos + 1);
    const auto hour_end_usable = [&](std::size_t e) {
        const char32_t c = peek(chars, e);
        return c == '.' || c == ':' || table_key_at(en_time_suffix_table(), chars, skip_blanks(chars, e));
    };
    if (!hour_end_usable(pos + 1) && !(is_ascii_digit(second) && hour_end_usable(pos + 2)))
        return;
    Scan scan(chars, end_ok, emit);
    scan.hour(pos + 1, static_cast<std::uint8_t>(first - '0'));
    if (is_ascii_digit(second)) {
        const unsigned value = first == '0' ? second - '0' : (first - '0') * 10 + (second - '0');
        if (value < 24)
            scan.hour(pos + 2, static_cast<std::uint8_t>(value));
    }
}

std::string en_time_fields(Chars chars, const TimeParse& r)
{
    std::string out;
    push_quoted_field(out, "hours", en_cardinal_words(std::to_string(r.hours)).value_or(std::string()));
    push_kind(out, "minutes", r.minutes_kind, chars, r.separator + 1);
    push_kind(out, "seconds", r.seconds_kind, chars, r.separator + 4);
    if (r.has_suffix) {
        out.push_back(' ');
        push_quoted_field(out, "suffix", no_break_spaces(en_time_suffix_table().entries.at(r.suffix_entry).spoken));
    }
    if (r.has_zone) {
        out.push_back(' ');
        push_quoted_field(out, "zone", no_break_spaces(en_time_zone_table().entries.at(r.zone_entry).spoken));
    }
    return out;
}

void TimeTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    en_time_scan(chars, pos, [chars](std::size_t p) { return en_span_end_ok(chars, p); },
                 [&](std::size_t end, const TimeParse& r) {
                     propose_logged(out, time_kind, pos, end, time_weight, 0, packed_payload(time_payload_tag, r),
                                    [&] { return time_token_text(chars, r); });
                 });
}

void TimeTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    render_from_log(*this, time_kind, time_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        return time_token_text(chars, TimeParse::unpack(p.values.data()));
                    });
}

} // namespace tavro::normaliser::en
