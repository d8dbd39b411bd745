/*
 * Tries a chain of small readers on one span, exact table forms first and sums last, and returns
 * the words of the first that accepts it. The readers split the span at a mark such as a space,
 * hyphen or caret and leave the figures to el_number_words, so a number with a leading zero is
 * refused. A refusal usually passes the span on to the next reader, but a deciding symbol or a
 * caret ends the chain. The map of whole forms is kept in a function-local static.
 */
#include "lang/el/lexicon.h"

#include "lang/common/one_space.h"
#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "lang/el/tables.h"

#include "built_once.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::el {
namespace {

// Indexed by the exponent itself, so the entries for 0 and 1 are blank fillers that power never
// reaches.
constexpr std::array<std::string_view, 11> power_words{
    "", "", "δευτέρα", "τρίτη", "τετάρτη", "πέμπτη", "έκτη", "εβδόμη", "ογδόη", "ενάτη", "δεκάτη"};

// Linear search; the pointer leads into the table passed in, so it holds only as long as that
// table does.
const ElWrittenSpoken* row_of(const std::vector<ElWrittenSpoken>& table, std::string_view written)
{
    for (const ElWrittenSpoken& row : table)
        if (row.written == written)
            return &row;
    return nullptr;
}

// Abbreviations and titles read as a whole, the first row of a form first.
const std::string* whole_form(std::string_view span)
{
    static const BuiltOnce<std::unordered_map<std::string, std::string>> forms(+[] {
        std::unordered_map<std::string, std::string> out;
        // The abbreviation table goes first and emplace keeps an existing key, so an abbreviation
        // wins over a title written the same way.
        for (const auto* table : {&el_abbreviation_table(), &el_title_table()})
            for (const ElWrittenSpoken& row : *table)
                out.emplace(row.written, row.spoken);
        return out;
    });
    const auto found = forms.get().find(std::string(span));
    return found == forms.get().end() ? nullptr : &found->second;
}

// "iOS 17.0.1", "v 2.1.3": three to five dotted numbers.
Words version(std::string_view system, std::string_view rest)
{
    const ElWrittenSpoken* row = row_of(el_system_table(), system);
    if (row == nullptr)
        return std::nullopt;
    const std::vector<std::string_view> pieces = split_all(rest, '.');
    if (pieces.size() < 3 || pieces.size() > 5)
        return std::nullopt;
    std::vector<std::string> words;
    for (const std::string_view piece : pieces) {
        // One piece that is no cardinal refuses the whole version: "17.0.1" passes, "17.01.1" does
        // not.
        Words number = el_number_words(piece);
        if (!number)
            return std::nullopt;
        words.push_back(std::move(*number));
    }
    return accepted([&] {
        std::string out = row->spoken;
        // "17.0.1" gives the system's spoken name and then "δεκαεπτά τελεία μηδέν τελεία ένα".
        for (std::size_t i = 0; i < words.size(); ++i)
            out.append(i == 0 ? " " : " τελεία ").append(words[i]);
        return out;
    });
}

// Splits at the first space only, so later spaces stay in the rest. A title needs an ASCII word
// after it; otherwise the same two parts are tried as system name and version.
Words before_space(std::string_view span)
{
    const std::size_t space = span.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view head = span.substr(0, space);
    const std::string_view rest = span.substr(space + 1);
    if (is_ascii_word(rest))
        if (const ElWrittenSpoken* title = row_of(el_title_table(), head))
            return accepted([&] { return joined(title->spoken, rest); });
    return version(head, rest);
}

// The first-byte test spares most spans the table walk; \xCE is the UTF-8 lead byte of both Greek
// letters nu.
Words number_sign(std::string_view span)
{
    // Every sign begins with "N", "n", "Ν", "ν" or "#".
    if (span.empty() || std::string_view("Nn#\xCE").find(span[0]) == std::string_view::npos)
        return std::nullopt;
    for (const ElWrittenSpoken& sign : el_number_sign_table()) {
        if (!span.starts_with(sign.written))
            continue;
        // A sign that matches but leaves no number does not end the loop, so a later sign with the
        // same beginning still gets its turn.
        if (const Words number = el_number_words(drop_one_leading_space(span.substr(sign.written.size()))))
            return accepted([&] { return joined(sign.spoken, *number); });
    }
    return std::nullopt;
}

// "&", "©", "§", and "©" or "§" before a space and a number; the flag tells
// that the symbol decided the text (a bad number after it refuses it all).
Words symbol(std::string_view span, bool& decided)
{
    decided = true;
    if (span == "&")
        return accepted([] { return std::string("και"); });
    for (const auto& [written, spoken] : {std::pair<std::string_view, std::string_view>{"©", "πνευματικά δικαιώματα"},
                                          {"§", "παράγραφος"}}) {
        if (span == written)
            return accepted([spoken = spoken] { return std::string(spoken); });
        // Three bytes are the two of the symbol and the space. "§ 12" is read with "δώδεκα", "§
        // 012" is refused for good, and "§12" goes on undecided.
        if (span.size() >= 3 && span.starts_with(written) && span.substr(written.size(), 1) == " ") {
            const Words number = el_number_words(span.substr(written.size() + 1));
            if (!number)
                return std::nullopt;
            return accepted([&, spoken = spoken] { return joined(spoken, *number); });
        }
    }
    decided = false;
    return std::nullopt;
}

// "5G" and "5 G" both give "πέντε G": the letter stays as written and at most one space before it
// is dropped.
Words number_and_letter(std::string_view span)
{
    for (const char letter : {'G', 'K'}) {
        if (span.empty() || span.back() != letter)
            continue;
        std::string_view number = span.substr(0, span.size() - 1);
        if (number.ends_with(" "))
            number.remove_suffix(1);
        if (const Words words = el_number_words(number))
            return accepted([&] { return *words + " " + letter; });
    }
    return std::nullopt;
}

Words designation(std::string_view span)
{
    // In "AB-12-C" only the middle part becomes words. The limit of 3 counts bytes, which equal
    // characters here because the outer parts must be ASCII.
    const std::vector<std::string_view> pieces = split_all(span, '-');
    if (pieces.size() != 3 || pieces[0].size() > 3 || pieces[2].size() > 3 || !is_ascii_word(pieces[0]) ||
        !is_ascii_word(pieces[2]))
        return std::nullopt;
    const Words number = el_number_words(pieces[1]);
    if (!number)
        return std::nullopt;
    return accepted([&] { return joined(joined(pieces[0], *number), pieces[2]); });
}

// Decided once the text holds "^": a bad power refuses it all.
Words power(std::string_view span)
{
    // Needs a "^" in the span, which the caller checks: without one, caret + 1 would wrap to 0 and
    // the whole span would count as the exponent.
    const std::size_t caret = span.find('^');
    const std::string_view base = span.substr(0, caret);
    const std::string_view exponent = span.substr(caret + 1);
    if (base.empty())
        return std::nullopt;
    if (is_ascii_word(base)) {
        if (exponent != "2" && exponent != "3")
            return std::nullopt;
        return accepted([&] { return joined(base, exponent == "2" ? "στο τετράγωνο" : "στον κύβο"); });
    }
    const Words number = el_number_words(base);
    // "2^10" gives "δύο στην δεκάτη"; "2^1" and "2^12" are refused, which keeps the index into
    // power_words between 2 and 10.
    const bool digit = exponent.size() == 1 && exponent[0] >= '2' && exponent[0] <= '9';
    if (!number || (!digit && exponent != "10"))
        return std::nullopt;
    return accepted([&] {
        return *number + " στην " + std::string(power_words[digit ? static_cast<std::size_t>(exponent[0] - '0') : 10]);
    });
}

Words sum_or_equality(std::string_view span)
{
    // el_number_words takes no spaces, so the spaced " = " has its own entry, tried before the
    // bare sign.
    for (const auto& [separator, middle] : {std::pair<std::string_view, std::string_view>{"+", " συν "},
                                           {" = ", " ίσον "},
                                           {"=", " ίσον "}})
        if (Words words = el_pair_words(span, separator, el_number_words, middle))
            return words;
    return std::nullopt;
}

} // namespace

Words el_recognize_lexicon(std::string_view span)
{
    if (const std::string* spoken = whole_form(span))
        return accepted([spoken] { return *spoken; });
    if (Words words = before_space(span))
        return words;
    if (Words words = number_sign(span))
        return words;
    if (span == "CO2")
        return accepted([] { return std::string("CO δύο"); });
    bool decided = false;
    // Tests decided and not the words, so that a refusal by symbol is returned too and never
    // reaches the later readers.
    if (Words words = symbol(span, decided); decided)
        return words;
    if (Words words = number_and_letter(span))
        return words;
    if (Words words = designation(span))
        return words;
    if (span.find('^') != std::string_view::npos)
        return power(span);
    return sum_or_equality(span);
}

} // namespace tavro::normaliser::el
