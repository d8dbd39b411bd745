#include "lang/hu/verbalizers/verbalizers.h"

#include <array>

namespace tavro::normaliser::hu {

std::optional<std::string> hu_verbalize_time(const FieldList& fields)
{
    // hours, then each of minutes, seconds, suffix and zone when next.
    static constexpr std::array<std::string_view, 5> keys = {"hours", "minutes", "seconds", "suffix", "zone"};
    std::array<std::optional<std::string_view>, 5> values;
    std::size_t i = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (i >= fields.size() || fields[i].key != keys[k]) {
            if (k == 0)
                return std::nullopt;
            continue;
        }
        const auto value = quoted_value(fields[i]);
        if (!value || value->empty())
            return std::nullopt;
        values[k] = value;
        ++i;
    }
    bool order_kept = false;
    if (i < fields.size()) {
        if (i + 1 != fields.size() || fields[i].kind != TokenField::Kind::preserve_order)
            return std::nullopt;
        order_kept = true;
    }
    const auto& [hours, minutes, seconds, suffix, zone] = values;
    if (!order_kept && ((minutes && !seconds && !suffix) || (seconds && !minutes)))
        return std::nullopt;
    if (order_kept && suffix && zone)
        return std::nullopt;
    std::string out(*hours);
    const auto say = [&out](std::string_view word) {
        out += ' ';
        out += word;
    };
    // The hour word is spoken wherever the order is kept, and without it
    // only before minutes that a suffix follows.
    const bool hour_word = order_kept ? !(suffix && !minutes && !seconds) : (minutes && suffix && !seconds);
    // Before the word that follows it ("óra", "órát") two is "két".
    if ((hour_word || (suffix && !minutes && !seconds)) && out.ends_with("kettő"))
        out.replace(out.size() - std::string_view("kettő").size(), std::string_view("kettő").size(), "két");
    if (hour_word)
        say("óra");
    if (minutes && *minutes != "nulla")
        say(*minutes);
    if (minutes && order_kept && (!suffix || seconds))
        say("perc");
    if (seconds)
        say(*seconds);
    if (seconds && order_kept && !suffix)
        say("másodperc");
    if (suffix)
        say(*suffix);
    if (zone)
        say(*zone);
    return out;
}

} // namespace tavro::normaliser::hu
