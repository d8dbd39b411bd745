/*
 * Offers readings for abbreviations and symbols, and for the mark or word that opens a range. The
 * first function returns a list of finished field texts, one for each table key that fits at p;
 * the second pushes its candidates with a shared writer.
 */
#include "lang/common/span_white.h"
#include "lang/ko/tables.h"
#include "lang/ko/taggers/taggers.h"

namespace tavro::normaliser::ko {

KoList ko_abbreviation_candidates(Chars text, std::size_t p)
{
    KoList result;
    PrefixWalk walk = word_table_prefix_walk(ko_abbreviations(), text, p);
    while (const auto match = word_table_prefix_next(walk)) {
        // A bracket written against the text it holds ("(2개)") is the
        // sentence's own mark, kept as written; one standing alone is read.
        const std::size_t end = p + match->consumed;
        // Only this key is passed over; longer keys that begin with a bracket are still tried. A
        // "(" at the very end of the text counts as standing alone.
        if ((match->entry->written == "(" && end < text.size() && !is_span_white(text[end])) ||
            (match->entry->written == ")" && p > 0 && !is_span_white(text[p - 1])))
            continue;
        std::string inner = "name: \"";
        for (const char c : match->entry->spoken) {
            // The value gets a no-break space for each plain one. Going byte by byte is sound, as
            // a space byte never occurs inside a longer UTF-8 character.
            if (c == ' ')
                inner += "\u00A0";
            else
                inner += c;
        }
        inner += '"';
        ko_add_candidate(result, p + match->consumed, std::move(inner), match->entry->weight);
    }
    return result;
}

void ko_range_marker_candidates(Chars text, std::size_t p, KoPush& push)
{
    const auto from = ko_text_writer("name: \"부터\"");
    if (p < text.size() && text[p] == 0x301C)
        push(p + 1, 0, false, from);
    if (ko_starts_with(text, p, U"부터"))
        push(p + 2, 0, false, from);
}

} // namespace tavro::normaliser::ko
