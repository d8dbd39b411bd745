// Ordinals written as a number from 1 to 10 with a full stop ("3.") or as
// "ה-" and a number below a hundred or of the definite table ("ה-21").

#include "lang/he/cardinal.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t ordinal_weight = 1'020'000;
constexpr std::string_view definite_head = "ה-";

} // namespace

void he_ordinal_readings(std::string_view t, HeReadings& out)
{
    if (t.ends_with(".")) {
        const std::string_view number = t.substr(0, t.size() - 1);
        for (unsigned v = 1; v <= 10; ++v)
            if (number == std::to_string(v)) {
                out.push_back({he_ordinal_words()[v], ordinal_weight});
                return;
            }
    }
    if (t.starts_with(definite_head)) {
        const std::string_view number = t.substr(definite_head.size());
        const auto found = he_definite_ordinals().find(std::string(number));
        if (found != he_definite_ordinals().end()) {
            out.push_back({found->second, ordinal_weight});
            return;
        }
        // Past ten an ordinal is the masculine cardinal with the article.
        const bool two_digits = number.size() == 2 && number[0] >= '1' && number[0] <= '9' && number[1] >= '0' && number[1] <= '9';
        if (const auto words = two_digits ? he_cardinal_words(number, true) : std::nullopt)
            out.push_back({std::string(definite_head.substr(0, definite_head.size() - 1)) + *words, ordinal_weight});
    }
}

} // namespace tavro::normaliser::he
