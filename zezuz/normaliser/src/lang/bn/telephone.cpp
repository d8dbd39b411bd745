/*
 * Picks one of three readings from the span's opening: "(" for an area code, "+" for an
 * international number, an ASCII or Bengali zero for a national one. Each branch checks digit
 * counts through phone_digits before it offers a candidate, and digit_words spells the digits
 * inside the callback handed to emit. A span that opens otherwise, or fails its check, adds
 * nothing to the sink.
 */
#include "lang/bn/telephone.h"

#include "lang/bn/chars.h"
#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "lang/bn/token_fields.h"

#include <optional>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t telephone_weight = 1100000;

// An empty or separators-only text still gives a value, with count 0 and no first digit; the lower
// bounds passed to within then reject it.
struct PhoneDigits {
    std::size_t count = 0;
    std::optional<unsigned> first;
};

// The digits of a part; none where it holds anything but digits, spaces,
// "-" and ".".
std::optional<PhoneDigits> phone_digits(std::string_view text)
{
    PhoneDigits digits;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const char32_t c = decode_at(text, at, length);
        if (const auto value = bn_digit(c)) {
            if (!digits.first)
                digits.first = value;
            ++digits.count;
        } else if (c != U' ' && c != U'-' && c != U'.') {
            return std::nullopt;
        }
    }
    return digits;
}

// Each digit by its word; spaces, "-" and "." leave no trace.
std::string digit_words(std::string_view text)
{
    std::string words;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        if (const auto value = bn_digit(decode_at(text, at, length))) {
            if (!words.empty())
                words += ' ';
            words += bn_number_words()[*value];
        }
    return words;
}

// Bounds are inclusive, and a part with a foreign character fails like one of the wrong length.
bool within(const std::optional<PhoneDigits>& digits, std::size_t least, std::size_t most)
{
    return digits && digits->count >= least && digits->count <= most;
}

class TelephoneSpan : public BnSpanReading<BnKind::telephone> {
public:
    using BnSpanReading::BnSpanReading;

    void read()
    {
        if (span_.starts_with('('))
            area_code();
        else if (span_.starts_with('+'))
            international();
        else if (span_.starts_with('0') || span_.starts_with("০"))
            national();
    }

private:
    void emit(const auto& fields)
    {
        BnSpanReading::emit(telephone_weight,
                   [&] { return bn_token("telephone", fields()); });
    }

    void area_code()
    {
        const std::size_t close = span_.find(')');
        if (close == std::string_view::npos)
            return;
        const std::string_view area = span_.substr(1, close - 1);
        const std::string_view subscriber = span_.substr(close + 1);
        const auto area_digits = phone_digits(area);
        // The within test comes first because it proves area_digits holds a value. "(02) 9123456"
        // passes with 2 and 7 digits; a second ")" would fall into the subscriber and fail.
        if (!within(area_digits, 2, 5) || area_digits->first != 0u || !within(phone_digits(subscriber), 5, 8))
            return;
        emit([&] {
            std::string fields;
            bn_add_field(fields, "number_part", digit_words(area) + " " + digit_words(subscriber));
            return fields;
        });
    }

    void international()
    {
        std::size_t taken = 1;
        // Tries country codes of one, two and three digits and offers each split that fits.
        // "+8801712345678" gives three candidates of equal weight: 8, 88 and 880, followed by 12,
        // 11 and 10 digits.
        for (std::size_t group = 1; group <= 3; ++group) {
            if (taken >= span_.size())
                return;
            std::size_t length = 0;
            // A separator ends the country code, so "+1 ..." is split only after the 1.
            if (!bn_digit(decode_at(span_, taken, length)))
                return;
            taken += length;
            const std::string_view country = span_.substr(1, taken - 1);
            std::string_view number = span_.substr(taken);
            if (number.starts_with(' ') || number.starts_with('-'))
                number.remove_prefix(1);
            // Goes on instead of returning, since a longer country code shortens the rest: of 15
            // digits only the three-digit code leaves 12.
            if (number.empty() || !within(phone_digits(number), 6, 12))
                continue;
            emit([&] {
                std::string fields;
                bn_add_field(fields, "country_code", "প্লাস " + digit_words(country));
                bn_add_field(fields, "number_part", digit_words(number));
                return fields;
            });
        }
    }

    void national()
    {
        // The leading zero counts towards the 9 to 11 digits, as in "01712-345678" with 11.
        if (!within(phone_digits(span_), 9, 11))
            return;
        emit([&] {
            std::string fields;
            bn_add_field(fields, "number_part", digit_words(span_));
            return fields;
        });
    }
};

} // namespace

void bn_propose_telephone(std::string_view span, std::size_t end, ReadingSink& sink)
{
    TelephoneSpan(span, end, sink).read();
}

} // namespace tavro::normaliser::bn
