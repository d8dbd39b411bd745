// Vietnamese dates and clock times: the spoken numbers put in order with
// "ngày", "tháng", "năm", "giờ", "phút" and "giây".

#include "lang/vi/verbalizers/shape.h"
#include "lang/vi/tables/word_lists.h"
#include "lang/vi/verbalizers/verbalizers.h"

namespace tavro::normaliser::vi {
namespace {

// The fields hold spoken words, not digits, so a zero is recognised by comparing with this word.
constexpr std::string_view zero = "không";

} // namespace

// Each shape must cover the whole list, so no two can match the same fields and the order of the
// tests does not matter. Unlike the time verbaliser, this one strips no trailing flag, so a
// flagged date is refused.
std::optional<std::string> vi_verbalize_date(const FieldList& c)
{
    if (vi_has_shape(c, {"text"}))
        return c[0].value;
    if (vi_has_shape(c, {"ordinal", "era"}))
        return "năm thứ " + c[0].value + " " + c[1].value;
    if (vi_has_shape(c, {"day", "month", "year"}))
        return "ngày " + c[0].value + " tháng " + c[1].value + " năm " + c[2].value;
    if (vi_has_shape(c, {"day", "month"}))
        return "ngày " + c[0].value + " tháng " + c[1].value;
    if (vi_has_shape(c, {"month", "year"}))
        return "tháng " + c[0].value + " năm " + c[1].value;
    if (vi_has_shape(c, {"year", "era"}))
        return "năm " + c[0].value + " " + c[1].value;
    if (vi_has_shape(c, {"year"}))
        return "năm " + c[0].value;
    return std::nullopt;
}

// Works in three steps: match a shape and point at its parts, check the zone, then build the
// phrase. A null pointer means the field is absent, which differs from a field present with the
// value "không".
std::optional<std::string> vi_verbalize_time(const FieldList& children)
{
    std::span<const TokenField> f(children);
    // The flag is dropped before matching but remembered, since the shapes without hours are
    // accepted only when it was absent.
    const bool flagged = !f.empty() && f.back().kind == TokenField::Kind::preserve_order;
    if (flagged)
        f = f.first(f.size() - 1);
    const std::string* hours = nullptr;
    const std::string* minutes = nullptr;
    const std::string* seconds = nullptr;
    const std::string* zone = nullptr;
    if (vi_has_shape(f, {"hours"})) {
        hours = &f[0].value;
    } else if (vi_has_shape(f, {"hours", "minutes"})) {
        hours = &f[0].value, minutes = &f[1].value;
    } else if (vi_has_shape(f, {"hours", "minutes", "seconds"})) {
        hours = &f[0].value, minutes = &f[1].value, seconds = &f[2].value;
    } else if (vi_has_shape(f, {"hours", "zone"})) {
        hours = &f[0].value, zone = &f[1].value;
    } else if (vi_has_shape(f, {"hours", "minutes", "zone"})) {
        hours = &f[0].value, minutes = &f[1].value, zone = &f[2].value;
    } else if (vi_has_shape(f, {"hours", "minutes", "seconds", "zone"})) {
        hours = &f[0].value, minutes = &f[1].value, seconds = &f[2].value, zone = &f[3].value;
    } else if (vi_has_shape(f, {"hours", "seconds"}) && f[1].value == zero) {
        // Hours with seconds but no minutes pass only when the seconds are "không", which is then
        // left unspoken: "ba" and "không" give "ba giờ".
        hours = &f[0].value, seconds = &f[1].value;
    } else if (vi_has_shape(f, {"hours", "seconds", "zone"}) && f[1].value == zero) {
        hours = &f[0].value, seconds = &f[1].value, zone = &f[2].value;
    } else if (!flagged && !f.empty() && f[0].value != zero &&
               (vi_has_shape(f, {"minutes"}) || vi_has_shape(f, {"minutes", "seconds"}))) {
        // Without hours the leading part must not be zero, so the phrase built below cannot come
        // out empty.
        minutes = &f[0].value;
        if (f.size() == 2)
            seconds = &f[1].value;
    } else if (!flagged && vi_has_shape(f, {"seconds"}) && f[0].value != zero) {
        seconds = &f[0].value;
    } else {
        return std::nullopt;
    }
    if (zone != nullptr && !vi_has_spoken_form(vi_verbalizer_time_suffix_words(), *zone))
        return std::nullopt;
    std::string out;
    if (hours != nullptr) {
        // A zero hour is still spoken, but zero minutes and seconds are left out: "ba", "không",
        // "mười" give "ba giờ mười giây".
        out = *hours + " giờ";
        if (minutes != nullptr && *minutes != zero)
            out += " " + *minutes + " phút";
    } else if (minutes != nullptr) {
        out = *minutes + " phút";
    }
    if (seconds != nullptr && *seconds != zero) {
        if (!out.empty())
            out += ' ';
        out += *seconds + " giây";
    }
    // A zone is set only by shapes that have hours, so there is text before this space.
    if (zone != nullptr)
        out += " " + *zone;
    return out;
}

} // namespace tavro::normaliser::vi
