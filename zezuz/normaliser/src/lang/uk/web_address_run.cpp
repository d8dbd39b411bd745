/*
 * Follows a growing span with counters and flags, so that a new character needs only its own bytes
 * and, until a prefix is found, a look through the prefix rows. add must get every character in
 * order, with the text so far; insert_readings turns that state into at most two readings.
 */
#include "lang/uk/web_address_run.h"

#include "lang/common/code_points.h"
#include "lang/uk/readers.h"

namespace tavro::normaliser::uk {

void UkWebAddressRun::add(char32_t c, std::string_view text)
{
    ++chars_;
    at_ = at_ || c == U'@';
    if ((chars_ == 1 && (c == U'~' || c == U'±')) || (chars_ == 2 && sign_led_ && c == U' ')) {
        sign_led_ = true;
        body_from_ = label_from_ = text.size();
        return;
    }
    for (std::size_t at = text.size() - utf8_length(c); at < text.size(); ++at)
        add_byte(text[at], at);
    // Comes after add_byte, so that the last byte of the prefix is not counted in rest_bytes_.
    if (led_row_)
        return;
    const std::string_view body = text.substr(body_from_);
    const Rows& prefixes = uk_url_prefix_rows();
    for (std::size_t row = 0; row < prefixes.size() && !led_row_; ++row)
        if (prefixes[row].size() == 2 && body == prefixes[row][0])
            led_row_ = row;
}

void UkWebAddressRun::add_byte(char b, std::size_t at)
{
    if (led_row_) {
        ++rest_bytes_;
        rest_spelled_ = rest_spelled_ && uk_spelled_char(b, uk_web_address_marks).has_value();
    }
    if (b != '.') {
        label_spelled_ = label_spelled_ && uk_spelled_char(b, uk_domain_label_marks).has_value();
        return;
    }
    ++points_;
    labels_spelled_ = labels_spelled_ && at > label_from_ && label_spelled_;
    label_from_ = at + 1;
    label_spelled_ = true;
}

void UkWebAddressRun::insert_readings(std::vector<SpanReading>& readings, std::string_view text) const
{
    std::vector<SpanReading> found;
    if (rest_bytes_ > 0 && rest_spelled_)
        found.push_back({std::string(), uk_electronic_weight, analysed::electronic});
    if (points_ > 0 && labels_spelled_)
        if (const auto rank = uk_top_level_rank(text.substr(label_from_)))
            found.push_back({std::string(), uk_electronic_weight + *rank, analysed::electronic});
    for (SpanReading& reading : found)
        if (sign_led_) {
            reading.weight -= uk_sign_rest_lighter;
            reading.group += uk_sign_rest_groups_up;
        }
    // Led by a sign, the whole reads as written alone before the rest.
    const auto at = readings.begin() + (sign_led_ ? 1 : 0);
    // Led by a sign, readings must not be empty, as the place is one past its start.
    readings.insert(at, found.begin(), found.end());
}

} // namespace tavro::normaliser::uk
