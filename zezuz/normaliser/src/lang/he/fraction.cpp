// Fractions: common ones by name ("½", "1/2"), any other pair with
// "חלקי", and mixed numbers ("2½", "1 3/4") joined by " ו".

#include "lang/he/cardinal.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"

namespace tavro::normaliser::he {
namespace {

// Lower weights are preferred, so where a text has both a name and a pair reading, the name at
// 1,930,000 wins over the pair at 2,030,000.
constexpr std::int64_t named_weight = 1'930'000;
constexpr std::int64_t fraction_pair_weight = 2'030'000;
constexpr std::int64_t mixed_masculine_weight = 1'830'000;
constexpr std::int64_t mixed_feminine_weight = 2'380'000;

// Returns a pointer into the name table, not a copy, so it is good only while that table lives;
// null means the text has no name.
const std::string* fraction_name(std::string_view text)
{
    const auto found = he_fraction_names().find(std::string(text));
    return found == he_fraction_names().end() ? nullptr : &found->second;
}

} // namespace

void he_fraction_readings(std::string_view t, HeReadings& out)
{
    const std::size_t sign_length = he_sign_length(t);
    const std::string sign(he_sign_words(t));
    const std::string_view r = t.substr(sign_length);
    if (const std::string* name = fraction_name(r))
        out.push_back({sign + *name, named_weight});
    // The cut is at the first slash, so a second slash stays in the denominator and has to pass
    // he_cardinal_words with it.
    if (const std::size_t slash = r.find('/'); slash != std::string_view::npos) {
        const auto numerator = he_cardinal_words(r.substr(0, slash), false);
        const auto denominator = he_cardinal_words(r.substr(slash + 1), false);
        if (numerator && denominator)
            out.push_back({sign + *numerator + " חלקי " + *denominator, fraction_pair_weight});
    }
    // Tries each byte as the border between whole number and fraction, from 1 so that the whole is
    // not empty. In "2½" byte 1 is 0xC2, a UTF-8 lead byte, which gives "2" and "½"; in "1 3/4"
    // the space at 1 gives "1" and "3/4".
    for (std::size_t h = 1; h < r.size(); ++h) {
        const auto byte = static_cast<unsigned char>(r[h]);
        std::string_view fraction;
        if (r[h] == ' ' && (h + 1 >= r.size() || r[h + 1] != ' '))
            fraction = r.substr(h + 1);
        else if (byte >= 0xC0 && r.find('/', h) == std::string_view::npos)
            fraction = r.substr(h);
        else
            continue;
        const std::string* name = fraction_name(fraction);
        if (name == nullptr)
            continue;
        const std::string_view whole = r.substr(0, h);
        if (const auto words = he_cardinal_words(whole, true))
            out.push_back({sign + *words + " ו" + *name, mixed_masculine_weight});
        if (const auto words = he_cardinal_words(whole, false))
            out.push_back({sign + *words + " ו" + *name, mixed_feminine_weight});
    }
}

} // namespace tavro::normaliser::he
