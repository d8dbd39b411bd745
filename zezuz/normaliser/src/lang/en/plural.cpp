/*
 * Forms plurals by looking the whole name up in a table of exceptions and, if it is not there,
 * applying spelling rules to its last letters. The table is built from the text below and shared
 * by later calls. Names of several words need their own line when the plural falls inside them,
 * because the rules change only the end.
 */
#include "lang/en/plural.h"

#include "built_once.h"

namespace tavro::normaliser::en {
namespace {

// Singular, and its plural where it has one; a line without a plural keeps
// the word unchanged. The first of two equal keys counts.
constexpr std::string_view plural_text =
    "deer\n"
    "fish\n"
    "sheep\n"
    "foot\tfeet\n"
    "goose\tgeese\n"
    "man\tmen\n"
    "mouse\tmice\n"
    "tooth\tteeth\n"
    "woman\twomen\n"
    "won\n"
    "child\tchildren\n"
    "ox\toxen\n"
    "wife\twives\n"
    "wolf\twolves\n"
    "analysis\tanalyses\n"
    "criterion\tcriteria\n"
    "lbs\n"
    "focus\tfoci\n"
    "percent\n"
    "hertz\n"
    "kroner\tkrone\n"
    "inch\tinches\n"
    "calory\tcalories\n"
    "yen\n"
    "megahertz\n"
    "gigahertz\n"
    "kilohertz\n"
    "hertz\n"
    "CC\n"
    "c c\n"
    "horsepower\n"
    "hundredweight\n"
    "kilogram force\tkilograms force\n"
    "mega siemens\n"
    "revolution per minute\trevolutions per minute\n"
    "mile per hour\tmiles per hour\n"
    "megabit per second\tmegabits per second\n"
    "square foot\tsquare feet\n"
    "centimeter per second\tcentimeters per second\n"
    "meter per second\tmeters per second\n"
    "kilometer per second\tkilometers per second\n"
    "meter per hour\tmeters per hour\n"
    "bit per second\tbits per second\n"
    "kilometer per hour\tkilometers per hour\n"
    "kilobit per second\tkilobits per second\n"
    "kilo bit per second\tkilo bits per second\n"
    "megabit per second\tmegabits per second\n"
    "mega bit per second\tmega bits per second\n"
    "gigabit per second\tgigabits per second\n"
    "giga bit per second\tgiga bits per second\n"
    "terabit per second\tterabits per second\n"
    "tera bit per second\ttera bits per second\n"
    "petabit per second\tpetabits per second\n"
    "peta bit per second\tpeta bits per second\n"
    "byte per second\tbytes per second\n"
    "kilobyte per second\tkilobytes per second\n"
    "kilo byte per second\tkilo bytes per second\n"
    "megabyte per second\tmegabytes  per second\n"
    "mega byte per second\tmega bytes  per second\n"
    "gigabyte per second\tgigabytes per second\n"
    "giga byte per second\tgiga bytes per second\n"
    "terabyte per second\tterabytes per second\n"
    "tera byte per second\ttera bytes per second\n"
    "petabyte per second\tpetabytes per second\n"
    "peta byte per second\tpeta bytes per second\n"
    "degree Celsius\tdegrees Celsius\n"
    "degree Fahrenheit\tdegrees Fahrenheit\n"
    "degree celsius\tdegrees celsius\n"
    "degree fahrenheit\tdegrees fahrenheit\n"
    "kelvin\tkelvin\n"
    "ATM\n"
    "AU\n"
    "BQ\n"
    "CC\n"
    "CD\n"
    "DA\n"
    "EB\n"
    "EV\n"
    "F\n"
    "GB\n"
    "G\n"
    "GL\n"
    "GPA\n"
    "GY\n"
    "HA\n"
    "H\n"
    "HL\n"
    "GP\n"
    "HS\n"
    "KB\n"
    "KL\n"
    "KN\n"
    "KT\n"
    "KV\n"
    "LM\n"
    "MA\n"
    "MA\n"
    "MB\n"
    "MC\n"
    "MF\n"
    "M\n"
    "MM\n"
    "MS\n"
    "MV\n"
    "MW\n"
    "PB\n"
    "PG\n"
    "PS\n"
    "S\n"
    "TB\n"
    "YB\n"
    "ZB\n";

} // namespace

// The table lives in a function-level static, so the returned reference stays usable after the
// call and the text is not parsed again each time.
const WordTable& en_plural_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(plural_text); });
    return table.get();
}

// The order of the steps decides the result: table, then y, then the hissing endings, then a plain
// s.
std::string en_pluralize(std::string_view w)
{
    // Must come before the rules, which would turn "fish" into "fishes" and "mile per hour" into
    // "mile per hours". Only the first match is taken.
    WordLookup lookup = word_table_get(en_plural_table(), w);
    if (const WordTableEntry* entry = lookup.next())
        return entry->spoken;
    // A y after a consonant becomes "ies", as "penny" to "pennies"; after a vowel it stays, as
    // "day" to "days". The size test guards the look at the letter before, so a lone "y" falls
    // through to the last rule. The list is lower case, so a capital before the y does not count
    // as a consonant.
    constexpr std::string_view consonants = "bcdfghjklmnpqrstvwxyz";
    if (w.size() >= 2 && w.back() == 'y' && consonants.find(w[w.size() - 2]) != std::string_view::npos)
        return std::string(w.substr(0, w.size() - 1)) + "ies";
    // These endings take "es": "box" becomes "boxes", "lens" becomes "lenses". Unchanging names
    // such as "hertz" and "lbs" get past this only through their table lines.
    if (w.ends_with("s") || w.ends_with("sh") || w.ends_with("ch") || w.ends_with("x") || w.ends_with("z"))
        return std::string(w) + "es";
    return std::string(w) + "s";
}

} // namespace tavro::normaliser::en
