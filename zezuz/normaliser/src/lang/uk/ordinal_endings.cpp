// Decades in the English manner and numbers with an ordinal ending after
// a hyphen ("5-й", "90-х").

#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"

#include <algorithm>

namespace tavro::normaliser::uk {

// Gives one reading at weight 108, or none. A decade row wins over the split at the first hyphen
// or en dash. For "90-х" the hyphen is at 2, so "х" looks up the form number and "90" becomes the
// ordinal. That table column must hold a number, since std::stoi throws on other text.
void uk_ordinal_ending_readings(std::string_view text, WeightedTexts& out)
{
    std::string first;
    if (const auto decade = uk_lookup(uk_decade_rows(), text)) {
        first = *decade;
    } else {
        const std::size_t hyphen = text.find('-');
        const std::size_t dash = text.find("–");
        const std::size_t at = std::min(hyphen, dash);
        if (at == std::string_view::npos)
            return;
        // The en dash takes three bytes in UTF-8, so the ending starts further on than after a
        // hyphen.
        const std::size_t width = at == hyphen ? 1 : std::string_view("–").size();
        const auto form = uk_lookup(uk_ordinal_ending_rows(), text.substr(at + width));
        if (!form)
            return;
        const auto words = uk_ordinal_words(text.substr(0, at), std::stoi(std::string(*form)));
        if (!words)
            return;
        first = *words;
    }
    out.push_back({first, 108});
    if (!text.starts_with("2000-") && !text.starts_with("2000–"))
        return;
    std::string second = first;
    // The replacement does not contain the searched word, so searching again from the same place
    // still ends.
    for (std::size_t at = second.find("двотисяч"); at != std::string::npos; at = second.find("двотисяч", at))
        second.replace(at, std::string_view("двотисяч").size(), "двохтисяч");
    out.push_back({std::move(second), 108});
}

} // namespace tavro::normaliser::uk
