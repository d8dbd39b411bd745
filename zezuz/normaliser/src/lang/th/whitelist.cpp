#include "lang/th/whitelist.h"

#include "lang/common/one_space.h"
#include "lang/th/number_words.h"
#include "lang/th/tables.h"
#include "text/split.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::th {
namespace {

constexpr std::array<std::string_view, 7> number_prefixes{"No. ", "No.", "no. ", "no.", "Nr. ", "Nr.", "#"};
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> version_prefixes{
    {{"iOS ", "iOS "}, {"ios ", "ios "}, {"v", "v "}, {"V", "V "}, {"ver ", "เวอร์ชัน "}, {"Ver ", "เวอร์ชัน "}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> signs{{{"©", "ลิขสิทธิ์"}, {"§", "มาตรา"}}};
// Bytes: no word of the table is longer ("ฯลฯ" takes nine), nor a code of
// three letters, four Thai digits and three letters.
constexpr std::size_t longest_whitelist_word = 16;
constexpr std::size_t longest_code = 20;

bool ascii_letters(std::string_view text, std::size_t least, std::size_t most)
{
    if (text.size() < least || text.size() > most)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

void version(std::string_view text, Readings& out)
{
    for (const auto& [written, spoken] : version_prefixes) {
        if (!text.starts_with(written))
            continue;
        const std::string_view rest = text.substr(written.size());
        const std::size_t point = rest.find('.');
        if (point == std::string_view::npos)
            continue;
        std::string tail;
        bool parts_ok = true;
        for (const std::string_view part : split_at_any(rest.substr(point + 1), ".")) {
            std::size_t length = 0;
            const auto digit = part.empty() ? std::nullopt : digit_at(part, 0, length);
            if (!digit || length != part.size()) {
                parts_ok = false;
                break;
            }
            tail += "จุด";
            tail += th_digit_word(*digit);
        }
        const auto major = parts_ok ? say_nonzero(rest.substr(0, point)) : std::nullopt;
        if (major)
            out.push_back({std::string(spoken) + *major + tail, version_cost});
    }
}

void code(std::string_view text, Readings& out)
{
    const auto parts = split_at_any(text, "-");
    if (parts.size() != 3 || !ascii_letters(parts[0], 1, 3) || !ascii_letters(parts[2], 1, 3))
        return;
    const std::size_t digits = char_count(parts[1]);
    const auto words = digits >= 1 && digits <= 4 ? read_digits(parts[1]) : std::nullopt;
    if (words)
        out.push_back({std::string(parts[0]) + " " + *words + " " + std::string(parts[2]), 20000});
}

void power(std::string_view text, Readings& out)
{
    const std::size_t caret = text.find('^');
    if (caret == std::string_view::npos)
        return;
    const std::string_view base = text.substr(0, caret);
    const auto base_words = ascii_letters(base, 1, 1) ? std::optional<std::string>(base) : say_nonzero(base);
    const auto exponent = say_nonzero(text.substr(caret + 1));
    if (base_words && exponent)
        out.push_back({*base_words + " ยกกำลัง" + *exponent, 20000});
}

std::string spaced_digit_words(std::string_view digits)
{
    std::string out;
    for (const char d : digits) {
        if (!out.empty())
            out += ' ';
        out += th_digit_word(static_cast<unsigned>(d - '0'));
    }
    return out;
}

void numbered(std::string_view text, Readings& out)
{
    for (const std::string_view prefix : number_prefixes) {
        if (!text.starts_with(prefix))
            continue;
        if (const auto words = say_nonzero(drop_one_leading_space(text.substr(prefix.size()))))
            out.push_back({"หมายเลข" + *words, 40000});
    }
}

void sign(std::string_view text, Readings& out)
{
    for (const auto& [sign, word] : signs) {
        if (!text.starts_with(sign))
            continue;
        const std::string_view rest = drop_one_leading_space(text.substr(sign.size()));
        if (rest.empty())
            out.push_back({std::string(word), 40000});
        else if (const auto words = say_nonzero(rest))
            out.push_back({std::string(word) + " " + *words, 40000});
    }
}

} // namespace

Readings whitelist_readings(std::string_view text)
{
    Readings out;
    if (text.empty())
        return out;
    // Each rule's shape before its words: the table's words are short, a
    // numbered item, a sign and a version begin with their own characters,
    // a code is three short parts.
    if (text.size() <= longest_whitelist_word)
        for (const WhitelistWord& word : whitelist_words())
            if (word.written == text)
                out.push_back({word.spoken, word.cost});
    if (text[0] == 'N' || text[0] == 'n' || text[0] == '#')
        numbered(text, out);
    if (text[0] == '\xC2')
        sign(text, out);
    if (text[0] == 'i' || text[0] == 'v' || text[0] == 'V')
        version(text, out);
    if (text.size() <= longest_code && text.find('-') != std::string_view::npos)
        code(text, out);
    power(text, out);
    return out;
}

std::vector<std::string> telephone_readings(std::string_view text)
{
    std::vector<std::string> out;
    if (text.starts_with('+')) {
        std::string digits;
        bool shape = true;
        for (const char c : text.substr(1)) {
            if (c >= '0' && c <= '9')
                digits += c;
            else if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.')
                shape = false;
        }
        if (shape && digits.size() >= 7 && digits.size() <= 15)
            out.push_back("บวก " + spaced_digit_words(digits));
    }
    // The shape first, in characters per group, before any words are built.
    std::array<std::size_t, 3> sizes{};
    std::size_t groups = 0;
    for (std::size_t i = 0; i <= text.size();) {
        if (i == text.size() || text[i] == ' ' || text[i] == '-') {
            if (++groups > sizes.size())
                return out;
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (!digit_at(text, i, length))
            return out;
        ++sizes[groups];
        i += length;
    }
    const bool shaped = (groups == 2 && sizes[0] == 3 && sizes[1] == 8) ||
                        (groups == 3 && sizes[2] == 4 &&
                         ((sizes[0] == 2 && sizes[1] == 3) || (sizes[0] == 3 && (sizes[1] == 3 || sizes[1] == 4))));
    if (!shaped)
        return out;
    std::string spoken;
    for (const std::string_view group : split_at_any(text, " -"))
        spoken += (spoken.empty() ? "" : " ") + *read_digits(group);
    out.push_back(std::move(spoken));
    return out;
}

} // namespace tavro::normaliser::th
