#include "lang/ur/time.h"

#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "lang/ur/text_match.h"
#include "lang/ur/verbalize.h"
#include "tag/token_text.h"

#include <array>

namespace tavro::normaliser::ur {
namespace {

constexpr std::int64_t zone_saving = 50'000;
constexpr std::int64_t and_a_half_weight = 1'200'000;
constexpr std::int64_t quarter_half_weight = 1'300'000;
constexpr std::int64_t quarter_to_weight = 1'200'000;
constexpr std::int64_t clock_weight = 1'400'000;
constexpr std::int64_t seconds_weight = 1'100'000;
constexpr std::int64_t day_half_weight = 1'100'000;
constexpr std::int64_t range_saving = 1'150'000;
// No single time is longer than "12:30:45 p.m." and a zone such as
// " CEST+12".
constexpr std::size_t longest_single_time = 21;

struct Zone {
    std::u32string_view code;
    std::string_view spoken;
};

// Tried in this order; "CEST" only where five characters remain.
constexpr std::array<Zone, 16> zones = {{
    {U"UTC", "یو ٹی سی"},  {U"GMT", "جی ایم ٹی"}, {U"PKT", "پی کے ٹی"}, {U"IST", "آئی ایس ٹی"},
    {U"EST", "ای ایس ٹی"}, {U"EDT", "ای ڈی ٹی"},  {U"CST", "سی ایس ٹی"}, {U"CDT", "سی ڈی ٹی"},
    {U"MST", "ایم ایس ٹی"}, {U"MDT", "ایم ڈی ٹی"}, {U"PST", "پی ایس ٹی"}, {U"PDT", "پی ڈی ٹی"},
    {U"CET", "سی ای ٹی"},  {U"CEST", "سی ای ایس ٹی"}, {U"GST", "جی ایس ٹی"}, {U"AST", "اے ایس ٹی"},
}};

constexpr std::array<std::u32string_view, 4> am_markers = {U"a.m.", U"A.M.", U"am", U"AM"};
constexpr std::array<std::u32string_view, 4> pm_markers = {U"p.m.", U"P.M.", U"pm", U"PM"};

std::string_view number_word(unsigned value)
{
    return value < 10 ? ur_digit_word(value) : ur_two_digit_word(value);
}

// Hours "0" to "24" and "00" to "09".
std::optional<std::string_view> hour_word(std::span<const char32_t> digits)
{
    const auto value = ur_small_value(digits);
    if (!value || *value > 24 || (digits.size() == 2 && digits[0] == U'0' && *value > 9) ||
        (digits.size() == 2 && digits[0] != U'0' && *value < 10))
        return std::nullopt;
    return number_word(*value);
}

// Minutes and seconds "01" to "59".
std::optional<std::string_view> minute_word(std::span<const char32_t> digits)
{
    const auto value = ur_small_value(digits);
    if (!value || digits.size() != 2 || *value == 0 || *value > 59)
        return std::nullopt;
    return number_word(*value);
}

// The word of value + 1, for 0 to 99.
std::string_view one_more_word(unsigned value)
{
    return value + 1 < 100 ? number_word(value + 1) : std::string_view("ایک سو");
}

std::string_view day_half(unsigned hour)
{
    if (hour >= 4 && hour <= 11)
        return "صبح";
    if (hour >= 12 && hour <= 15)
        return "دوپہر";
    if (hour == 16 || hour == 17)
        return "سہ پہر";
    if (hour == 18 || hour == 19)
        return "شام";
    return "رات";
}

struct ZoneRead {
    std::size_t length;
    std::string spoken;
};

// A zone code after a space, with an offset of 1 to 12 hours.
std::optional<ZoneRead> zone_at(std::span<const char32_t> chars, std::size_t e)
{
    if (chars.size() < e + 4 || chars[e] != U' ')
        return std::nullopt;
    for (const Zone& zone : zones) {
        if (zone.code.size() == 4 && chars.size() < e + 5)
            continue;
        if (!holds_at(chars, e + 1, zone.code))
            continue;
        ZoneRead read{1 + zone.code.size(), ur_wanted(zone.spoken)};
        const std::size_t sign = e + read.length;
        if (sign < chars.size() && (chars[sign] == U'+' || chars[sign] == U'-')) {
            const std::size_t run = ur_digit_run(chars, sign + 1);
            const auto hours = run >= 1 && run <= 2 && chars[sign + 1] != U'0'
                                   ? ur_small_value(chars.subspan(sign + 1, run))
                                   : std::nullopt;
            if (hours && *hours >= 1 && *hours <= 12) {
                if (ur_render_on())
                    read.spoken += std::string(chars[sign] == U'+' ? " جمع " : " منفی ") +
                                   std::string(number_word(*hours));
                read.length += 1 + run;
            }
        }
        return read;
    }
    return std::nullopt;
}

struct TimeField {
    std::string_view key;
    std::string value;
};

// Reads the single times at p; each reading goes to the sink with its zone
// when one follows, else without.
class TimeReader {
public:
    TimeReader(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink) : chars_(chars), p_(p), sink_(sink) {}

    void read()
    {
        const std::size_t n = ur_digit_run(chars_, p_);
        if (n == 0 || n > 2)
            return;
        hour_ = chars_.subspan(p_, n);
        after_ = p_ + n;
        quarters();
        clock();
        day_halves();
    }

private:
    void emit(std::size_t e, std::int64_t weight, const std::vector<TimeField>& fields, bool wide = false)
    {
        const auto text = [&](const std::string& zone) {
            std::string out = "time {";
            for (const TimeField& field : fields)
                out += " " + std::string(field.key) + ": \"" + field.value + "\"";
            if (wide)
                out += " ";
            if (!zone.empty())
                out += " zone: \"" + zone + "\"";
            return out + " }";
        };
        if (const auto zone = zone_at(chars_, e)) {
            sink_.emit(e + zone->length, weight - zone_saving, rank_of(UrKind::time),
                       [&] { return text(zone->spoken); });
            return;
        }
        sink_.emit(e, weight, rank_of(UrKind::time), [&] { return text({}); });
    }

    bool minutes_are(std::u32string_view mm) const
    {
        return chars_.size() >= after_ + 3 && chars_[after_] == U':' && holds_at(chars_, after_ + 1, mm);
    }

    // "1:30" ڈیڑھ, "2:30" ڈھائی, "H:30" ساڑھے, "H:15" سوا, "H:45" پونے.
    void quarters()
    {
        const std::size_t e = after_ + 3;
        const bool one_digit = hour_.size() == 1;
        const bool leading_zero = hour_[0] == U'0';
        if (minutes_are(U"30")) {
            if (one_digit && hour_[0] == U'1')
                emit(e, and_a_half_weight, {{"morphosyntactic_features", "ڈیڑھ"}});
            else if (one_digit && hour_[0] == U'2')
                emit(e, and_a_half_weight, {{"morphosyntactic_features", "ڈھائی"}});
            else if (!leading_zero)
                with_hour_words("ساڑھے ", e);
        }
        if (minutes_are(U"15") && !leading_zero)
            with_hour_words("سوا ", e);
        if (minutes_are(U"45") && (one_digit || !leading_zero)) {
            const unsigned h = *ur_small_value(hour_);
            emit(e, quarter_to_weight, {{"morphosyntactic_features", ur_wanted("پونے ") + ur_wanted(one_more_word(h))}});
        }
    }

    void with_hour_words(std::string_view word, std::size_t e)
    {
        if (const auto reading = ur_cardinal_readings(hour_))
            emit(e, quarter_half_weight + reading->weight,
                 {{"morphosyntactic_features", ur_wanted(word) + reading->words}});
    }

    // "7:00", "7:05", "7:05:09".
    void clock()
    {
        const auto hours = hour_word(hour_);
        if (after_ >= chars_.size() || !hours || chars_[after_] != U':' || ur_digit_run(chars_, after_ + 1) != 2)
            return;
        const auto mm = chars_.subspan(after_ + 1, 2);
        const std::size_t e = after_ + 3;
        if (mm[0] == U'0' && mm[1] == U'0') {
            emit(e, clock_weight, {{"hours", ur_wanted(*hours)}});
            return;
        }
        const auto minutes = minute_word(mm);
        if (!minutes)
            return;
        if (e < chars_.size() && chars_[e] == U':' && ur_digit_run(chars_, e + 1) == 2)
            if (const auto seconds = minute_word(chars_.subspan(e + 1, 2)))
                emit(e + 3, seconds_weight,
                     {{"hours", ur_wanted(*hours)}, {"minutes", ur_wanted(*minutes)}, {"seconds", ur_wanted(*seconds)}});
        emit(e, clock_weight, {{"hours", ur_wanted(*hours)}, {"minutes", ur_wanted(*minutes)}});
    }

    // "7 pm", "7:00 a.m.", "4:15 p.m.", "4:15:30 PM".
    void day_halves()
    {
        const auto hours = hour_word(hour_);
        const unsigned h = *ur_small_value(hour_);
        if (!hours || h < 1 || h > 12)
            return;
        marked(after_, h, {{"hours", ur_wanted(*hours)}});
        if (!(after_ + 2 < chars_.size() && chars_[after_] == U':'))
            return;
        const auto mm = chars_.subspan(after_ + 1, 2);
        if (mm[0] == U'0' && mm[1] == U'0')
            marked(after_ + 3, h, {{"hours", ur_wanted(*hours)}});
        const auto minutes = minute_word(mm);
        if (!minutes)
            return;
        marked(after_ + 3, h, {{"hours", ur_wanted(*hours)}, {"minutes", ur_wanted(*minutes)}});
        if (chars_.size() >= after_ + 6 && chars_[after_ + 3] == U':')
            if (const auto seconds = minute_word(chars_.subspan(after_ + 4, 2)))
                marked(after_ + 6, h,
                       {{"hours", ur_wanted(*hours)}, {"minutes", ur_wanted(*minutes)}, {"seconds", ur_wanted(*seconds)}});
    }

    void marked(std::size_t e, unsigned h, const std::vector<TimeField>& fields)
    {
        const std::size_t at = e < chars_.size() && chars_[e] == U' ' ? e + 1 : e;
        if (at >= chars_.size() || (chars_[at] != U'a' && chars_[at] != U'A' && chars_[at] != U'p' && chars_[at] != U'P'))
            return;
        for (const bool pm : {false, true})
            for (const std::u32string_view marker : pm ? pm_markers : am_markers) {
                if (!holds_at(chars_, at, marker))
                    continue;
                std::vector<TimeField> with_suffix{{"suffix", ur_wanted(day_half(h % 12 + (pm ? 12 : 0)))}};
                with_suffix.insert(with_suffix.end(), fields.begin(), fields.end());
                emit(at + marker.size(), day_half_weight, with_suffix, true);
            }
    }

    std::span<const char32_t> chars_;
    std::size_t p_;
    ReadingSink& sink_;
    std::span<const char32_t> hour_;
    std::size_t after_ = 0;
};

void time_readings(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    TimeReader(chars, p, sink).read();
}

// The spoken form of the single time at p with this end and weight, as the
// token verbaliser speaks it; none for a time with a zone of its own.
std::optional<std::string> spoken_time(std::span<const char32_t> chars, std::size_t p, std::size_t end,
                                       std::int64_t weight)
{
    ReadingSink sink = ReadingSink::render(static_cast<std::uint32_t>(end), weight, rank_of(UrKind::time));
    {
        const UrRenderScope rendering(true);
        time_readings(chars, p, sink);
    }
    if (!sink.done())
        return std::nullopt;
    const std::string text = sink.take_text();
    if (text.find(" zone: ") != std::string::npos)
        return std::nullopt;
    const auto items = parse_token_text("tokens { " + text + " }");
    if (!items || items->empty() || items->front().size() != 1 ||
        items->front().front().kind != TokenField::Kind::nested)
        return std::nullopt;
    return ur_verbalize_token(items->front().front().children);
}

struct Half {
    std::int64_t weight;
    std::string spoken;
};

// The single times at p that end exactly at end, with their spoken forms.
std::vector<Half> halves(std::span<const char32_t> chars, std::size_t p, std::size_t end)
{
    std::vector<SpanCandidate> found;
    ReadingSink collect = ReadingSink::collect(found);
    {
        const UrRenderScope proposing(false);
        time_readings(chars.first(end), p, collect);
    }
    std::vector<Half> out;
    for (const SpanCandidate& candidate : found)
        if (candidate.end == end)
            if (auto spoken = spoken_time(chars.first(end), p, end, candidate.weight))
                out.push_back({candidate.weight, std::move(*spoken)});
    return out;
}

// "10:30-11:15", "9 am - 5 pm": each pair of halves, and with a zone after.
void ranges(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink)
{
    const std::size_t last_dash = std::min(chars.size(), p + longest_single_time + 2);
    // A first time holds ":" or a day-half marker.
    if (std::none_of(chars.begin() + p, chars.begin() + last_dash,
                     [](char32_t c) { return c == U':' || c == U'm' || c == U'M'; }))
        return;
    for (std::size_t i = p; i < last_dash; ++i) {
        if (chars[i] != U'-' && chars[i] != U'\u2013')
            continue;
        std::size_t a = i;
        std::size_t b = i + 1;
        if (i > p && chars[i - 1] == U' ') {
            if (i + 1 >= chars.size() || chars[i + 1] != U' ')
                continue;
            a = i - 1;
            b = i + 2;
        }
        if (a <= p || b >= chars.size())
            continue;
        const std::vector<Half> firsts = halves(chars, p, a);
        if (firsts.empty())
            continue;
        for (std::size_t m = b + 1; m <= std::min(chars.size(), b + longest_single_time); ++m) {
            const std::vector<Half> seconds = halves(chars, b, m);
            for (const Half& first : firsts)
                for (const Half& second : seconds) {
                    const std::int64_t weight = first.weight + second.weight - range_saving;
                    const auto text = [&](const std::string& zone) {
                        std::string out = "time { morphosyntactic_features: \"" + first.spoken + " سے " +
                                          second.spoken + "\"";
                        if (!zone.empty())
                            out += " zone: \"" + zone + "\"";
                        return out + " }";
                    };
                    sink.emit(m, weight, rank_of(UrKind::time), [&] { return text({}); });
                    if (const auto zone = zone_at(chars, m))
                        sink.emit(m + zone->length, weight, rank_of(UrKind::time), [&] { return text(zone->spoken); });
                }
        }
    }
}

} // namespace

void ur_time_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || ur_digit_run(chars, pos) == 0)
        return;
    time_readings(chars, pos, sink);
    ranges(chars, pos, sink);
}

bool ur_time_may_follow(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos + 2 > chars.size())
        return false;
    if ((chars[pos] == U'-' || chars[pos] == U'\u2013') && chars[pos + 1] == U' ')
        return true;
    // The second time of a spaced range ("9 am - 5 pm").
    if (is_ascii_digit(chars[pos]) && pos >= 2 && (chars[pos - 2] == U'-' || chars[pos - 2] == U'\u2013'))
        return true;
    for (const auto* markers : {&am_markers, &pm_markers})
        for (const std::u32string_view marker : *markers)
            if (holds_at(chars, pos, marker))
                return true;
    for (const Zone& zone : zones)
        if (holds_at(chars, pos, zone.code))
            return true;
    return false;
}

bool ur_time_may_end_with(char32_t c)
{
    return c == U'.' || c == U'm' || c == U'M' || c == U'C' || c == U'T';
}

} // namespace tavro::normaliser::ur
