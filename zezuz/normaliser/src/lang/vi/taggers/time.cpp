/*
 * Enumerates the clock times and the minute or second spans that start at a digit, passing each to
 * a callback. The tagger's propose records the ends, and render repeats the enumeration to write
 * the fields of the chosen one. All readings share one weight, so an end shared by two readings
 * does not tell them apart and the order of enumeration matters. Number lengths are explored by
 * nested callbacks, each continuing from the end of the number before it.
 */
#include "lang/vi/taggers/time.h"

#include "lang/common/field_text.h"
#include "lang/common/reading_sink.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/tables/indexes.h"
#include "lang/vi/taggers/base.h"
#include "lang/vi/taggers/readings.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::vi {
namespace {

struct Number {
    int value;
    std::size_t end;
};

// The one-digit reading, then the two-digit one when it is at most limit.
template <class Each>
void numbers_at(std::span<const char32_t> chars, std::size_t p, int limit, Each&& each)
{
    // The one-digit reading is given even when another digit follows, and the caller's next test
    // decides whether it fits. With limit 24, "24" gives 2 and 24, but "30" gives only 3.
    if (p >= chars.size() || !is_ascii_digit(chars[p]))
        return;
    const int d = static_cast<int>(chars[p] - '0');
    each(Number{d, p + 1});
    if (p + 1 < chars.size() && is_ascii_digit(chars[p + 1])) {
        const int two = d * 10 + static_cast<int>(chars[p + 1] - '0');
        if (two <= limit)
            each(Number{two, p + 2});
    }
}

bool at(std::span<const char32_t> chars, std::size_t i, char32_t c) { return i < chars.size() && chars[i] == c; }

// Keeps a reference to the callback, so it must not outlive the call that supplied it.
struct Enumeration {
    std::span<const char32_t> chars;
    const std::function<void(const ViTimeReading&)>& reading;

    // The plain reading at e, then one for each suffix that follows.
    void emit(int h, int m, int s, std::size_t e) const
    {
        reading(ViTimeReading{h, m, s, nullptr, e});
        // One space before the suffix is optional. For "8:30 PM" the plain reading ends at 4; if
        // the table lists "PM", a second one ends at 7.
        std::size_t p = e;
        if (p < chars.size() && chars[p] == ' ')
            ++p;
        if (p >= chars.size())
            return;
        for (const TsvRow* row : vi_time_suffix_table().bucket(chars[p])) {
            // The spoken form is read from the second cell later, so a shorter row is passed over.
            if (row->size() < 2)
                continue;
            if (const std::size_t matched = vi_text_match(chars, p, (*row)[0]))
                reading(ViTimeReading{h, m, s, row, p + matched});
        }
    }

    void hour_based(std::size_t pos) const
    {
        // Three notations share the hour: colons, a letter "h" or "g", and the written-out words.
        // Each goes through emit, so a suffix may follow any of them.
        numbers_at(chars, pos, 24, [&](Number h) {
            const std::size_t x = h.end;
            if (at(chars, x, ':')) {
                numbers_at(chars, x + 1, 59, [&](Number m) {
                    // Readings with seconds come before the one that stops at the minutes; for
                    // "8:30:15" with minute 30, seconds 1 and 15 are reported first.
                    if (at(chars, m.end, ':'))
                        numbers_at(chars, m.end + 1, 59, [&](Number s) { emit(h.value, m.value, s.value, s.end); });
                    emit(h.value, m.value, -1, m.end);
                });
            }
            if (at(chars, x, 'h') || at(chars, x, 'g')) {
                emit(h.value, -1, -1, x + 1);
                numbers_at(chars, x + 1, 59, [&](Number m) {
                    emit(h.value, m.value, -1, m.end);
                    // A "p" closing the minutes is optional, so "8h30p" is offered both with and
                    // without it.
                    if (at(chars, m.end, 'p'))
                        emit(h.value, m.value, -1, m.end + 1);
                });
            }
            // The offsets count code points: 4 for the space and "giờ", 5 for the space and "phút"
            // or "giây". "8 giờ 30 phút" has x = 1, minutes starting at 6 and an end of 13.
            if (holds_at(chars, x, U" gi\u1EDD")) {
                emit(h.value, -1, -1, x + 4);
                if (at(chars, x + 4, ' '))
                    numbers_at(chars, x + 5, 59, [&](Number m) {
                        // Minutes after the word for hours need their own word: in "8 giờ 30" the
                        // 30 joins no reading.
                        if (!holds_at(chars, m.end, U" ph\u00FAt"))
                            return;
                        emit(h.value, m.value, -1, m.end + 5);
                        if (at(chars, m.end + 5, ' '))
                            numbers_at(chars, m.end + 6, 59, [&](Number s) {
                                if (holds_at(chars, s.end, U" gi\u00E2y"))
                                    emit(h.value, m.value, s.value, s.end + 5);
                            });
                    });
            }
        });
    }

    // These readings go straight to the callback and not through emit, so they never take a day
    // half or zone. For "5p30s" the minutes alone end at 2, and the reading with 30 seconds ends
    // at 5.
    void without_hours(std::size_t pos) const
    {
        numbers_at(chars, pos, 59, [&](Number n) {
            const std::size_t e = n.end;
            if (at(chars, e, 's'))
                reading(ViTimeReading{-1, -1, n.value, nullptr, e + 1});
            if (at(chars, e, 'p')) {
                reading(ViTimeReading{-1, n.value, -1, nullptr, e + 1});
                numbers_at(chars, e + 1, 59, [&](Number s) {
                    if (at(chars, s.end, 's'))
                        reading(ViTimeReading{-1, n.value, s.value, nullptr, s.end + 1});
                });
            }
            if (holds_at(chars, e, U" ph\u00FAt")) {
                reading(ViTimeReading{-1, n.value, -1, nullptr, e + 5});
                if (at(chars, e + 5, ' '))
                    numbers_at(chars, e + 6, 59, [&](Number s) {
                        if (holds_at(chars, s.end, U" gi\u00E2y"))
                            reading(ViTimeReading{-1, n.value, s.value, nullptr, s.end + 5});
                    });
            }
            if (holds_at(chars, e, U" gi\u00E2y"))
                reading(ViTimeReading{-1, -1, n.value, nullptr, e + 5});
        });
    }
};

} // namespace

std::string vi_small_number_words(int n)
{
    const std::string digits = std::to_string(n);
    return vi_number_words(SpelledNumber{digits, false});
}

void vi_time_readings(std::span<const char32_t> chars, std::size_t pos,
                      const std::function<void(const ViTimeReading&)>& reading)
{
    if (pos >= chars.size() || !is_ascii_digit(chars[pos]))
        return;
    const Enumeration enumeration{chars, reading};
    enumeration.hour_based(pos);
    enumeration.without_hours(pos);
}

std::string vi_time_fields(const ViTimeReading& r)
{
    std::string out;
    const auto field = [&out](std::string_view key, std::string_view value) { append_field(out, key, value); };
    // Zero is a present value and gets a field; only -1 leaves one out.
    if (r.hours >= 0)
        field("hours", vi_small_number_words(r.hours));
    if (r.minutes >= 0)
        field("minutes", vi_small_number_words(r.minutes));
    if (r.seconds >= 0)
        field("seconds", vi_small_number_words(r.seconds));
    if (r.zone != nullptr)
        field("zone", (*r.zone)[1]);
    // Set for "8:30:15", but not for "8:30" or "5p30s", which lack seconds or hours.
    if (r.hours >= 0 && r.seconds >= 0)
        out += " preserve_order: true";
    return out;
}

void ViTimeTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    vi_time_readings(chars, pos, [&out](const ViTimeReading& r) {
        out.push_back({std::string(), static_cast<std::uint32_t>(r.end), vi_base_weight, 0});
    });
}

void ViTimeTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        vi_time_readings(chars, start, [&](const ViTimeReading& r) {
            sink.emit(r.end, vi_base_weight, [&] { return "time { " + vi_time_fields(r) + " }"; });
        });
    });
}

} // namespace tavro::normaliser::vi
