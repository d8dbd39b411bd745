// Units and signs written after a number ("5km", "25℃", "80%").

#include "lang/common/number_units.h"
#include "lang/common/reading_sink.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "tag/fields.h"

#include <array>

namespace tavro::normaliser::ja {
namespace {

// Units and signs after a number, read in katakana or as the counter.
constexpr std::array<NumberUnit, 18> units = {{
    {"km/h", "キロメートル毎時", "キロメートル毎時"},
    {"㎡", "平方メートル", "平方メートル"},
    {"m²", "平方メートル", "平方メートル"},
    {"㎢", "平方キロメートル", "平方キロメートル"},
    {"km²", "平方キロメートル", "平方キロメートル"},
    {"km", "キロメートル", "キロメートル"},
    {"cm", "センチメートル", "センチメートル"},
    {"mm", "ミリメートル", "ミリメートル"},
    {"m", "メートル", "メートル"},
    {"kg", "キログラム", "キログラム"},
    {"mg", "ミリグラム", "ミリグラム"},
    {"g", "グラム", "グラム"},
    {"ml", "ミリリットル", "ミリリットル"},
    {"L", "リットル", "リットル"},
    {"℃", "度", "度"},
    {"°C", "度", "度"},
    {"%", "パーセント", "パーセント"},
    {"％", "パーセント", "パーセント"},
}};

} // namespace

// Called by the sentence walk at a position it has reached, so the number has to begin exactly at
// p; the reading then runs through the unit after it.
void ja_unit_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    if (!may_start_unit_reading(chars, p))
        return;
    // Built on the first call and shared by later ones, so it must stay read-only.
    static const NumberUnits readings{units, nullptr, ja_w_unit};
    number_unit_readings(readings, chars, p, [&](std::size_t end, const std::string& words, std::int64_t weight) {
        // The sink gets the end and weight at once, while the words are wrapped in a name field
        // only if the sink asks for text. The lambda borrows words, so it must not be kept past
        // this callback.
        sink.emit(end, weight, 0, [&] { return name_field(words).value_or(std::string()); });
    });
}

} // namespace tavro::normaliser::ja
