/*
 * Reads one span as an abbreviation, a number sign with its number, a Roman numeral, a web or mail
 * address, a power or a serial code. Each of the four readers tests the shape of the text and
 * appends a reading only if it fits; otherwise it leaves the list as it was. Names and numerals
 * become name fields, addresses electronic tokens, powers and codes cardinal tokens. MsTagger
 * proposes spans in one run and writes their text in a later one, so the shape tests must agree in
 * both modes, and ms_proposing() may change the text alone.
 */
#include "lang/ms/number.h"
#include "lang/common/field_text.h"
#include "lang/ms/readings.h"
#include "lang/ms/tables.h"
#include "lang/common/spaces.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::ms {
namespace {

struct NumberSign {
    std::string_view written;
    std::string_view word;
};
constexpr std::array<NumberSign, 11> number_signs{{{"No.", "nombor"},
                                                   {"no.", "nombor"},
                                                   {"No", "nombor"},
                                                   {"no", "nombor"},
                                                   {"N\u00B0", "nombor"},
                                                   {"n\u00B0", "nombor"},
                                                   {"N\u00BA", "nombor"},
                                                   {"n\u00BA", "nombor"},
                                                   {"#", "nombor"},
                                                   {"\u00A7", "seksyen"},
                                                   {"\u00A9", "hak cipta"}}};

// Gives empty text while proposing, so callers may then pass empty words.
std::string name_text(std::string_view words)
{
    return ms_proposing() ? std::string() : field_text("name", no_break_spaces(words));
}

// The value of a Roman numeral 1..100 in its standard form.
std::optional<unsigned> roman_value(std::string_view numeral)
{
    struct Step {
        std::string_view letters;
        unsigned value;
        bool repeats;
    };
    // Values fall from step to step, and each subtractive pair stands before the single letter it
    // begins with. If "X" came before "XC", the X would be taken alone and the C left over.
    static constexpr std::array<Step, 9> steps{{{"C", 100, true},
                                               {"XC", 90, false},
                                               {"L", 50, false},
                                               {"XL", 40, false},
                                               {"X", 10, true},
                                               {"IX", 9, false},
                                               {"V", 5, false},
                                               {"IV", 4, false},
                                               {"I", 1, true}}};
    unsigned value = 0;
    std::string_view rest = numeral;
    // Takes letters from the front and adds their values: "XLII" gives 40, then 1 and 1, so 42. A
    // step that does not repeat is tried once.
    for (const Step& step : steps)
        do {
            if (!rest.starts_with(step.letters))
                break;
            rest.remove_prefix(step.letters.size());
            value += step.value;
        } while (step.repeats);
    // Letters left over mean that this is no numeral. An empty numeral ends with 0 and "CC" with
    // 200, and both are out of range.
    if (!rest.empty() || value < 1 || value > 100)
        return std::nullopt;
    // The loop above also accepts badly formed numerals, so the value is written out again and
    // compared. "IIII" adds up to 4 but is written "IV", and "VIV" adds up to 9 but is written
    // "IX"; both are refused.
    std::string canonical;
    unsigned left = value;
    for (const Step& step : steps)
        while (left >= step.value) {
            canonical += step.letters;
            left -= step.value;
            if (!step.repeats)
                break;
        }
    if (canonical != numeral)
        return std::nullopt;
    return value;
}

// Raises only ASCII letters: the first of the phrase, or the first of each word when every_word is
// set.
std::string capitalised_words(std::string_view phrase, bool every_word)
{
    std::string out(phrase);
    for (std::size_t i = 0; i < out.size(); ++i)
        if ((i == 0 || (every_word && out[i - 1] == ' ')) && out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
    return out;
}

// Accepts a table phrase in four spellings. A row "perang dunia" would match as written, as
// "Perang Dunia", as "Perang dunia" and as "PERANG DUNIA", but not as "perang Dunia".
bool is_roman_context(std::string_view head)
{
    for (const TsvRow& row : ms_roman_contexts().rows()) {
        const std::string& phrase = row.front();
        std::string capitals = phrase;
        for (char& c : capitals)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (head == phrase || head == capitalised_words(phrase, true) || head == capitalised_words(phrase, false) ||
            head == capitals)
            return true;
    }
    return false;
}

// ASCII letters, digits and # % & + - . : = ? _ ~ (and "/" where asked).
bool is_address_char(char c, bool slash)
{
    static constexpr std::string_view marks = "#%&+-.:=?_~";
    return is_ascii_letter(c) || is_ascii_digit(c) || marks.find(c) != std::string_view::npos || (slash && c == '/');
}

// Checks a host with an optional port and path, with the protocol or user name already removed.
// Callers set dot_required when nothing else marks the text as a web address, and for mail
// domains.
bool address_ok(std::string_view text, bool dot_required)
{
    const std::size_t slash = text.find('/');
    const std::string_view host_part = text.substr(0, slash);
    if (slash != std::string_view::npos) {
        std::string_view path = text.substr(slash + 1);
        std::size_t from = 0;
        // Running while from equals the size lets the piece after the last slash be checked too,
        // even when it is empty. Empty segments are allowed, so a final slash passes.
        while (from <= path.size()) {
            const std::size_t cut = std::min(path.find('/', from), path.size());
            const std::string_view segment = path.substr(from, cut - from);
            for (char c : segment)
                if (!is_address_char(c, false))
                    return false;
            if (!segment.empty()) {
                const char last = segment.back();
                // A segment may not end in other marks, so a path ending in a full stop or
                // question mark is refused.
                if (!is_ascii_letter(last) && !is_ascii_digit(last) && last != '=' && last != '_')
                    return false;
            }
            from = cut + 1;
        }
    }
    const std::size_t colon = host_part.find(':');
    const std::string_view host = host_part.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = host_part.substr(colon + 1);
        // A port has at most four digits: "8080" passes and "10000" does not.
        if (port.size() > 4 || !is_ascii_digits(port))
            return false;
    }
    if (dot_required && host.find('.') == std::string_view::npos)
        return false;
    std::size_t from = 0;
    while (from <= host.size()) {
        const std::size_t cut = std::min(host.find('.', from), host.size());
        const std::string_view label = host.substr(from, cut - from);
        // Unlike path segments, host labels may not be empty. This refuses an empty host, a dot at
        // either end and two dots in a row.
        if (label.empty())
            return false;
        for (char c : label)
            if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '-' && c != '_')
                return false;
        from = cut + 1;
    }
    return true;
}

std::string electronic_text(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    return ms_token("electronic", fields, " preserve_order: true");
}

// One segment of a serial code: runs of letters, and runs of digits whose
// full stops part pieces read as numbers (or digit by digit).
std::optional<std::string> serial_segment(std::string_view segment, unsigned& dots)
{
    std::string out;
    std::size_t at = 0;
    std::size_t groups = 0;
    while (at < segment.size()) {
        const std::size_t from = at;
        const bool letters = is_ascii_letter(segment[at]);
        if (!letters && !is_ascii_digit(segment[at]))
            return std::nullopt;
        // A full stop carries on a run of digits but not a run of letters: "A4.5b" makes the
        // groups "A", "4.5" and "b", while "a.5" fails at the stop.
        while (at < segment.size() && (letters ? is_ascii_letter(segment[at])
                                               : is_ascii_digit(segment[at]) || segment[at] == '.'))
            ++at;
        const std::string_view group = segment.substr(from, at - from);
        if (++groups > 3)
            return std::nullopt;
        std::string words;
        if (letters) {
            words = group;
        } else {
            std::size_t piece_from = 0;
            while (piece_from <= group.size()) {
                const std::size_t cut = std::min(group.find('.', piece_from), group.size());
                const std::string_view piece = group.substr(piece_from, cut - piece_from);
                auto spoken = ms_spell_number(piece);
                // Numbers that ms_spell_number turns down are read digit by digit if they start
                // with 0, as "007" does, or are longer than 15 digits. A single character gets no
                // second try.
                if (!spoken && piece.size() >= 2 && (piece.front() == '0' || piece.size() > 15))
                    spoken = ms_spell_digits(piece);
                if (!spoken)
                    return std::nullopt;
                if (piece_from > 0) {
                    // The count runs on across all segments of the code, because ms_read_serial
                    // turns the total into a weight.
                    ++dots;
                    words += " titik ";
                }
                words += *spoken;
                piece_from = cut + 1;
            }
        }
        if (!out.empty())
            out += ' ';
        out += words;
    }
    // Only an empty segment is refused, so a doubled or final separator rules out the whole code.
    // A segment that is not empty counts as read even if its words are.
    if (out.empty() && segment.empty())
        return std::nullopt;
    return out;
}

// Reads a base of one letter, or a number of up to three characters other than "0", raised to a
// power. "x^-2" becomes "x kuasa negatif" and the word for 2.
void add_powers(std::string_view text, Readings& out)
{
    for (std::string_view mark : {"^", "\u00B2", "\u00B3"}) {
        const std::size_t at = text.find(mark);
        if (at == std::string_view::npos)
            continue;
        const std::string_view base = text.substr(0, at);
        std::string_view exponent = text.substr(at + mark.size());
        std::optional<std::string> base_words;
        if (base.size() == 1 && is_ascii_letter(base.front()))
            base_words = std::string(base);
        else if (base.size() <= 3 && base != "0")
            base_words = ms_spell_number(base);
        if (!base_words)
            continue;
        std::optional<std::string> exponent_words;
        if (mark == "\u00B2" || mark == "\u00B3") {
            // A superscript is the whole exponent, so nothing may follow it.
            if (!exponent.empty())
                continue;
            exponent_words = mark == "\u00B2" ? "dua" : "tiga";
        } else {
            bool minus = false;
            for (std::string_view sign : {"-", "\u2212"})
                if (exponent.starts_with(sign)) {
                    exponent.remove_prefix(sign.size());
                    minus = true;
                }
            // The minus sign is already gone here, so the limit of four characters applies to the
            // number alone.
            if (exponent.size() > 4)
                continue;
            exponent_words = ms_spell_number(exponent);
            if (exponent_words && minus)
                *exponent_words = "negatif " + *exponent_words;
        }
        if (!exponent_words)
            continue;
        out.push_back({ms_proposing() ? std::string()
                                      : "cardinal { " +
                                            field_text("integer", *base_words + " kuasa " + *exponent_words) + " }",
                       0});
    }
}

} // namespace

void ms_read_abbreviation(std::string_view text, Readings& out)
{
    if (const auto spoken = ms_abbreviations().find(text))
        out.push_back({name_text(*spoken), 0});
    // Every number sign starts with one of these bytes.
    if (text.empty() || std::string_view("Nn#\xC2").find(text.front()) == std::string_view::npos)
        return;
    // Every sign that fits is tried, not just the first: "No. 5" is tested with "5" after "No."
    // and with ". 5" after "No".
    for (const NumberSign& sign : number_signs) {
        if (!text.starts_with(sign.written))
            continue;
        std::string_view rest = text.substr(sign.written.size());
        rest.remove_prefix(ms_space_at_start(rest));
        if (const auto words = ms_spell_grouped_number(rest))
            out.push_back({name_text(ms_proposing() ? std::string() : std::string(sign.word) + " " + *words), 0});
    }
}

void ms_read_roman(std::string_view text, Readings& out)
{
    // A cheap test on the last letter, made before any splitting or table lookup.
    if (text.empty() || std::string_view("CDILMVX").find(text.back()) == std::string_view::npos)
        return;
    const std::size_t space = text.rfind(' ');
    const std::string_view head = space == std::string_view::npos ? std::string_view() : text.substr(0, space);
    std::string_view numeral = space == std::string_view::npos ? text : text.substr(space + 1);
    const bool ordinal = numeral.starts_with("ke-") || numeral.starts_with("Ke-");
    if (ordinal)
        numeral.remove_prefix(3);
    const auto value = roman_value(numeral);
    if (!value)
        return;
    // A lone C or L would be a valid numeral, but a single letter like that is too easily
    // something else, so it does not count after "ke-" or a context phrase.
    const bool safe = !(numeral.size() == 1 && std::string_view("CDLM").find(numeral.front()) != std::string_view::npos);
    const bool context = !head.empty() && is_roman_context(head);
    // With "ke-", the numeral may stand alone or follow a context phrase. A plain numeral needs a
    // head: a context phrase, or an entry of the regnal table with a value under 40, so XXXIX
    // passes there and XL does not. That limit also keeps out a lone L or C, which this branch
    // does not test for.
    const bool applies = ordinal ? safe && (head.empty() || context)
                                 : (safe && context) || (ms_regnal_heads().find(head).has_value() && *value < 40);
    if (!applies)
        return;
    const auto words = ms_spell_number(std::to_string(*value));
    if (ms_proposing()) {
        out.push_back({});
        return;
    }
    // The first ordinal has its own word, so "ke-I" becomes "pertama"; higher ones put "ke"
    // directly before the number's words.
    std::string spoken = ordinal ? (*value == 1 ? std::string("pertama") : "ke" + *words) : *words;
    if (!head.empty())
        spoken = std::string(head) + " " + spoken;
    out.push_back({name_text(spoken), 0});
}

void ms_read_address(std::string_view text, Readings& out)
{
    for (std::string_view protocol : {"https://www.", "http://www.", "https://", "http://", "www."}) {
        if (!text.starts_with(protocol))
            continue;
        const std::string_view rest = text.substr(protocol.size());
        if (!rest.empty() && address_ok(rest, false))
            out.push_back({electronic_text({{"protocol", protocol}, {"domain", rest}}), 0});
        // Once a protocol fits, the text is not tried as a mail address or bare host, even if the
        // rest was refused.
        return;
    }
    const std::size_t at = text.find('@');
    if (at != std::string_view::npos) {
        const std::string_view user = text.substr(0, at);
        const std::string_view domain = text.substr(at + 1);
        for (char c : user)
            if (!is_address_char(c, true))
                return;
        if (!user.empty() && address_ok(domain, true))
            out.push_back({electronic_text({{"username", user}, {"domain", domain}}), 0});
        return;
    }
    if (!address_ok(text, true))
        return;
    // Both positions count from the start of the text, and the first cut keeps that start, so the
    // second still fits. A colon inside the path lies past the host's end and cuts nothing.
    const std::string_view host = text.substr(0, text.find('/')).substr(0, text.find(':'));
    const std::size_t last_dot = host.rfind('.');
    // The lookup key includes the dot. Without a protocol or "@", a known ending is what tells a
    // host from other words joined by dots.
    if (last_dot != std::string_view::npos && ms_domain_endings().find(host.substr(last_dot)))
        out.push_back({electronic_text({{"domain", text}}), 0});
}

void ms_read_serial(std::string_view text, Readings& out)
{
    add_powers(text, out);
    if (text.find_first_of("0123456789") == std::string_view::npos)
        return;
    std::string spoken;
    unsigned dots = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t cut = std::min(text.find_first_of("-/_:", from), text.size());
        const auto segment = serial_segment(text.substr(from, cut - from), dots);
        // One unreadable segment drops the whole code, but powers already added stay in the list.
        if (!segment)
            return;
        if (!spoken.empty() && !segment->empty())
            spoken += ' ';
        spoken += *segment;
        from = cut + 1;
    }
    // Separators are not spoken; they leave only a space between segments. Each full stop read as
    // "titik" adds 0.1, so "1.2.3" gets 0.2, where the other readings here get 0.
    out.push_back({ms_proposing() ? std::string() : "cardinal { " + field_text("integer", spoken) + " }", 0.1 * dots});
}

} // namespace tavro::normaliser::ms
