/*
 * Reads addresses, domains, dotted numbers, versions, powers and letter-digit codes aloud in
 * Norwegian. The entry point at the end hands the same text to eight independent readers, and each
 * one appends what it recognises to one shared list or leaves the list as it was. A text that fits
 * no reader thus gives an empty list, and one that fits several keeps all their readings in call
 * order. The address readers share one speller, which takes the symbols allowed in that place and
 * refuses the whole part on any other character.
 */
#include "lang/nb/electronic.h"

#include "lang/nb/basic.h"
#include "lang/nb/number.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::nb {
namespace {

// An address with "@" in it gets no web reading, because that symbol is not in this set.
constexpr std::string_view web_symbols = ".:/?=&#%-_+~";
constexpr std::string_view local_symbols = "._-+";
// The dot is absent because mail_address has already split the domain at its dots.
constexpr std::string_view label_symbols = "-";

// A dotted number's part: at most three digits that read.
std::optional<std::string> short_cardinal(std::string_view part)
{
    // The length test keeps out a date such as "1.2.2024", whose year has four digits.
    if (part.size() > 3)
        return std::nullopt;
    return nb_spell_cardinal(part);
}

// One part that does not read refuses the whole number. "2.3.4" gives "to punktum tre punktum
// fire".
std::optional<std::string> dotted_parts(const std::vector<std::string_view>& pieces)
{
    std::string out;
    for (const std::string_view piece : pieces) {
        const auto words = short_cardinal(piece);
        if (!words)
            return std::nullopt;
        if (!out.empty())
            out += " punktum ";
        out += *words;
    }
    return out;
}

void web_address(std::string_view text, Readings& out)
{
    if (text.size() > 6 && text.starts_with("http://"))
        if (const auto rest = nb_spell_url_part(text.substr(7), web_symbols))
            out.push_back({"h t t p kolon dobbelt skråstrek " + *rest, 0.0});
    // At most one of the two branches applies: the fifth character is ":" in one prefix and "s" in
    // the other.
    if (text.size() != 7 && text.starts_with("https://"))
        if (const auto rest = nb_spell_url_part(text.substr(8), web_symbols))
            out.push_back({"h t t p s kolon dobbelt skråstrek " + *rest, 0.0});
}

// The name is kept as one word, not spelled out, and must consist of ASCII letters. The written
// ending in the table has to bring its own dot, because a dot left on the name would fail the
// letter test.
void known_domain(std::string_view text, Readings& out)
{
    for (const TsvRow& ending : nb_domain_endings().rows) {
        if (text.size() <= ending[0].size() || !text.ends_with(ending[0]))
            continue;
        const std::string_view name = text.substr(0, text.size() - ending[0].size());
        if (std::all_of(name.begin(), name.end(), is_ascii_letter))
            out.push_back({std::string(name) + " punktum " + ending[1], 0.0});
    }
}

void mail_address(std::string_view text, Readings& out)
{
    // The split is at the first "@". A second one lands in a label, where the speller refuses it.
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos)
        return;
    const auto labels = split_at(text.substr(at + 1), '.');
    // A domain without a dot, as in "a@b", is not taken for an address.
    if (labels.size() < 2)
        return;
    auto reading = nb_spell_url_part(text.substr(0, at), local_symbols);
    if (!reading)
        return;
    *reading += " krøllalfa ";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto label = nb_spell_url_part(labels[i], label_symbols);
        if (!label)
            return;
        // The labels are spelled apart, so the dots between them have to be put back as words
        // here.
        if (i > 0)
            *reading += " punktum ";
        *reading += *label;
    }
    out.push_back({std::move(*reading), 0.0});
}

void dotted_number(std::string_view text, Readings& out)
{
    const auto pieces = split_at(text, '.', 4);
    if (pieces.size() != 3 && pieces.size() != 4)
        return;
    // Four parts get a penalty 0.1 lower than three parts do.
    if (auto reading = dotted_parts(pieces))
        out.push_back({std::move(*reading), pieces.size() == 4 ? -0.1 : 0.0});
}

// Takes exactly three parts after "iOS ", so "iOS 17.2" gets no reading here.
void ios_version(std::string_view text, Readings& out)
{
    if (text.size() < 4 || !text.starts_with("iOS "))
        return;
    const auto pieces = split_at(text.substr(4), '.', 3);
    if (pieces.size() != 3)
        return;
    if (const auto reading = dotted_parts(pieces))
        out.push_back({"iOS " + *reading, 0.0});
}

void v_version(std::string_view text, Readings& out)
{
    if (!text.starts_with("v"))
        return;
    const std::size_t stop = text.find('.', 1);
    // Exactly one character may follow the first dot: "v2.5" gives "v to punktum fem", while
    // "v2.10" is left unread.
    if (stop == std::string_view::npos || text.size() - stop - 1 != 1)
        return;
    const auto major = short_cardinal(text.substr(1, stop - 1));
    const auto digit = nb_spell_digits(text.substr(stop + 1));
    if (major && digit)
        out.push_back({"v " + *major + " punktum " + *digit, 0.0});
}

void power(std::string_view text, Readings& out)
{
    const std::size_t caret = text.find('^');
    if (caret == std::string_view::npos)
        return;
    const std::string_view written_base = text.substr(0, caret);
    std::optional<std::string> base = nb_spell_cardinal(written_base);
    // A base that is no number may still be a single letter, as in "x^2".
    if (!base && written_base.size() == 1 && is_ascii_letter(written_base[0]))
        base = std::string(written_base);
    if (!base)
        return;
    const std::string_view exponent = text.substr(caret + 1);
    // Exponents 2 and 3 do not return early, so they get both forms: "x^2" gives "x i andre" and
    // then "x opphøyd i to".
    if (exponent == "2")
        out.push_back({*base + " i andre", 0.0});
    if (exponent == "3")
        out.push_back({*base + " i tredje", 0.0});
    if (const auto words = nb_spell_cardinal(exponent))
        out.push_back({*base + " opphøyd i " + *words, 0.0});
}

// Reads two shapes: a number with letters straight after it ("4K" gives "fire K"), or letters
// followed by alternating runs of digits and letters. In the second shape one dash may stand
// before each later run and is spoken as "bindestrek".
void letter_digit_code(std::string_view text, Readings& out)
{
    const auto code_byte = [](char c) { return c == '-' || is_ascii_digit(c) || is_ascii_letter(c); };
    if (text.empty() || !std::all_of(text.begin(), text.end(), code_byte))
        return;
    const auto run = [&](std::size_t from, bool (*of)(char32_t)) {
        std::size_t to = from;
        while (to < text.size() && of(text[to]))
            ++to;
        return to;
    };
    if (is_ascii_digit(text[0])) {
        const std::size_t digits = run(0, is_ascii_digit);
        const std::string_view suffix = text.substr(digits);
        // A dash after leading digits fails this test, so "4-K" gets no reading.
        if (suffix.empty() || !std::all_of(suffix.begin(), suffix.end(), is_ascii_letter))
            return;
        if (const auto number = nb_spell_cardinal(text.substr(0, digits)))
            out.push_back({*number + " " + std::string(suffix), 0.0});
        return;
    }
    if (!is_ascii_letter(text[0]))
        return;
    std::size_t p = run(0, is_ascii_letter);
    std::string reading(text.substr(0, p));
    // Each round takes a digit run and then, if text is left, a letter run. "B-12C" gives "B
    // bindestrek tolv C". The loop may end only straight after a run, so a trailing dash or two
    // dashes in a row drop the whole reading.
    while (true) {
        const bool dash = p < text.size() && text[p] == '-';
        p += dash ? 1 : 0;
        const std::size_t digits_end = run(p, is_ascii_digit);
        // Letters alone, such as "ABC", also leave here without a reading.
        if (digits_end == p)
            return;
        const auto number = nb_spell_cardinal(text.substr(p, digits_end - p));
        if (!number)
            return;
        reading += dash ? " bindestrek " : " ";
        reading += *number;
        p = digits_end;
        if (p == text.size())
            break;
        const bool letter_dash = text[p] == '-';
        p += letter_dash ? 1 : 0;
        const std::size_t letters_end = run(p, is_ascii_letter);
        // Digits, a dash and digits again, as in "A4-5", are refused here.
        if (letters_end == p)
            return;
        reading += letter_dash ? " bindestrek " : " ";
        reading += text.substr(p, letters_end - p);
        p = letters_end;
        if (p == text.size())
            break;
    }
    out.push_back({std::move(reading), 0.0});
}

} // namespace

std::optional<std::string> nb_spell_url_part(std::string_view text, std::string_view allowed)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (const char c : text) {
        if (is_ascii_letter(c)) {
            out += c;
        } else if (is_ascii_digit(c)) {
            // The spaces on both sides keep the word from joining its neighbours: "a2b" gives "a
            // to b".
            out += ' ';
            out += nb_unit_word(static_cast<unsigned>(c - '0'));
            out += ' ';
        } else {
            if (allowed.find(c) == std::string_view::npos)
                return std::nullopt;
            // An allowed symbol must also have a spoken word in the table, or the whole part is
            // refused.
            const auto word = nb_look_up(nb_url_symbols(), std::string_view(&c, 1));
            if (!word)
                return std::nullopt;
            out += ' ';
            out += *word;
            out += ' ';
        }
    }
    return out;
}

Readings nb_electronic_readings(std::string_view text)
{
    Readings out;
    web_address(text, out);
    known_domain(text, out);
    mail_address(text, out);
    dotted_number(text, out);
    ios_version(text, out);
    v_version(text, out);
    power(text, out);
    letter_digit_code(text, out);
    return out;
}

} // namespace tavro::normaliser::nb
