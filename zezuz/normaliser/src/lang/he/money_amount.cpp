// Amounts of the five main currencies: one and two have fixed forms, three
// to ten take the masculine number and the plural, larger amounts come in
// both genders with both nouns, and agorot or cents follow after " ו".

#include "lang/he/cardinal.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"

namespace tavro::normaliser::he {
namespace {

// Kind numbers are also positions in he_main_currencies. The dollar is 1 and has no constant here;
// tests such as kind > euro depend on this order.
constexpr unsigned shekel = 0;
constexpr unsigned euro = 2;
constexpr unsigned pound = 3;
constexpr unsigned yen = 4;

bool is_one_to_ten(std::string_view a)
{
    return (a.size() == 1 && a[0] >= '1' && a[0] <= '9') || a == "10";
}

// Takes an optional so callers can pass on the result of he_cardinal_words unchecked; a text that
// is not a number adds no reading.
void push_counted(std::optional<std::string> number, const std::string& noun, std::int64_t weight, HeReadings& out)
{
    if (number)
        out.push_back({*number + " " + noun, weight});
}

// Agorot (feminine) or cents (masculine), one or two digits from 1 to 99.
void minor(std::string_view m, unsigned kind, HeReadings& out)
{
    const bool digits_ok = (m.size() == 1 && m[0] >= '1' && m[0] <= '9') ||
                           (m.size() == 2 && m[0] >= '0' && m[0] <= '9' && m[1] >= '0' && m[1] <= '9' && m != "00");
    if (!digits_ok)
        return;
    const unsigned v = m.size() == 1 ? static_cast<unsigned>(m[0] - '0') : static_cast<unsigned>((m[0] - '0') * 10 + (m[1] - '0'));
    const bool masculine = kind != shekel;
    if (v == 1 || v == 2) {
        static const std::string fixed[2][2] = {{"אגורה אחת", "שתי אגורות"}, {"סנט אחד", "שני סנטים"}};
        out.push_back({fixed[masculine ? 1 : 0][v - 1], 0});
        return;
    }
    // Only 3 to 10 get here. The words are made from v and not from m, so "05" is read as "5"
    // without its zero.
    if (v <= 10) {
        out.push_back({*he_cardinal_words(std::to_string(v), masculine) + (masculine ? " סנטים" : " אגורות"), 0});
        return;
    }
    // The number in the noun's own gender comes first at 950,000, feminine for agorot and
    // masculine for cents; the other gender follows at 1,000,000.
    const std::string noun = masculine ? "סנט" : "אגורות";
    push_counted(he_cardinal_words(m, masculine), noun, 950'000, out);
    push_counted(he_cardinal_words(m, !masculine), noun, 1'000'000, out);
}

} // namespace

void he_money_amount(std::string_view a, unsigned kind, HeReadings& out)
{
    if (kind == yen) {
        if (const auto words = he_cardinal_words(a, false))
            out.push_back({*words + " ין", 0});
        return;
    }
    const HeMainCurrency& currency = he_main_currencies()[kind];
    if (a == "1")
        out.push_back({currency.one, 0});
    if (a == "2")
        out.push_back({currency.two, 0});
    // The pound keeps one noun for every number. "1" and "2" already have their fixed form, so
    // only the feminine number is added for them, while other amounts get both genders.
    if (kind == pound) {
        if (a != "1" && a != "2")
            push_counted(he_cardinal_words(a, true), "פאונד", 0, out);
        push_counted(he_cardinal_words(a, false), "פאונד", 0, out);
        return;
    }
    if (he_is_three_to_ten(a)) {
        out.push_back({*he_cardinal_words(a, true) + " " + currency.plural, 0});
        return;
    }
    // Three to ten have returned above, so this stops "1" and "2", whose fixed form is their only
    // reading.
    if (is_one_to_ten(a))
        return;
    // The shekel is counted first in the plural, the dollar and euro in the singular.
    const std::string& first = kind == shekel ? currency.plural : currency.singular;
    const std::string& second = kind == shekel ? currency.singular : currency.plural;
    // For "20" shekels this gives four readings: masculine at 900,000 and 950,000, feminine at
    // 1,450,000 and 1,500,000. The euro gets only its singular noun, so two.
    const auto masculine = he_cardinal_words(a, true);
    const auto feminine = he_cardinal_words(a, false);
    push_counted(masculine, first, 900'000, out);
    if (kind != euro)
        push_counted(masculine, second, 950'000, out);
    push_counted(feminine, first, 1'450'000, out);
    if (kind != euro)
        push_counted(feminine, second, 1'500'000, out);
}

void he_money_amount_with_minor(std::string_view a, unsigned kind, HeReadings& out)
{
    he_money_amount(a, kind, out);
    const std::size_t point = a.find('.');
    if (point == std::string_view::npos)
        return;
    const std::string_view main = a.substr(0, point);
    const std::string_view minor_part = a.substr(point + 1);
    // "5.00" is read as "5" alone. minor refuses "00", so the pairing below adds nothing to it.
    if (minor_part == "00")
        he_money_amount(main, kind, out);
    // Pound and yen stop here, since minor knows only agorot and cents.
    if (kind > euro)
        return;
    // "0.50" can be said as the agorot or cents alone, without naming a zero amount first.
    if (main == "0")
        minor(minor_part, kind, out);
    HeReadings mains;
    HeReadings minors;
    he_money_amount(main, kind, mains);
    minor(minor_part, kind, minors);
    // Weights add up: "5.50" shekels pairs one main reading at 0 with two minor ones, giving
    // 950,000 and 1,000,000.
    for (const HeReading& m : mains)
        for (const HeReading& n : minors)
            out.push_back({m.words + " ו" + n.words, m.weight + n.weight});
}

} // namespace tavro::normaliser::he
