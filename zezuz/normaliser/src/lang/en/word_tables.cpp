/*
 * Keeps short English word lists as literals, makes each into a word table when its getter is
 * first called, and turns cardinal words into ordinals. Most lists are tab-separated text; the
 * electronic symbols are an array of pairs. The address keys are derived from the address word
 * table, which their builder fetches itself, so callers need no order of calls. en_ordinal_word
 * uses two of the tables in reverse, matching the spoken cardinal ending and putting the written
 * ordinal in its place, and falls back on spelling rules when neither fits.
 */
#include "lang/en/word_tables.h"

#include "built_once.h"

namespace tavro::normaliser::en {
namespace {

// "sixth" is its own cardinal ending, so a word already ending in it stays;
// "six" falls through to the "th" rule.
constexpr std::string_view ordinal_word_text = "first\tone\n"
                                               "second\ttwo\n"
                                               "third\tthree\n"
                                               "fourth\tfour\n"
                                               "fifth\tfive\n"
                                               "sixth\tsixth\n"
                                               "seventh\tseven\n"
                                               "eighth\teight\n"
                                               "ninth\tnine\n";

// "twelve" ends in none of the cardinal endings above, so without this row it would reach the last
// rule of en_ordinal_word and come out as "twelveth".
constexpr std::string_view twelfth_text = "twelfth\ttwelve\n";

// These rows have no tab and so a single field each; the space before the line break belongs to
// the phrase.
constexpr std::string_view card_phrase_text = "card ending in \n"
                                              "credit card number \n"
                                              "credit card \n"
                                              "debit card number \n"
                                              "debit card \n";

// A second field is given just where the spoken form differs from the written one, here by its
// capitals.
constexpr std::string_view address_word_text = "drive\n"
                                               "sim\n"
                                               "early\n"
                                               "access\n"
                                               "program\n"
                                               "vuv\tVUV\n"
                                               "developer\n"
                                               "zozuduz\tZOZUDUZ\n"
                                               "dido\tDIDO\n"
                                               "cv\n"
                                               "enterprise\n"
                                               "services\n"
                                               "ruvido\tRUVIDO\n"
                                               "rur\tRUR\n"
                                               "pro\n"
                                               "help\n";

// The dot is part of the key and is spoken as part of the value, so a caller that has matched
// ".com" must not read the dot again. Country endings are spoken in capitals, "dot UK", the others
// in small letters. The last row is a file ending, whose spoken form is respelled as "jpeg".
constexpr std::string_view domain_suffix_text = ".com\tdot com\n"
                                                ".org\tdot org\n"
                                                ".gov\tdot gov\n"
                                                ".edu\tdot edu\n"
                                                ".uk\tdot UK\n"
                                                ".fr\tdot FR\n"
                                                ".net\tdot net\n"
                                                ".br\tdot BR\n"
                                                ".in\tdot IN\n"
                                                ".ru\tdot RU\n"
                                                ".de\tdot DE\n"
                                                ".it\tdot IT\n"
                                                ".jpg\tdot jpeg\n";

// "#" is written through the pair table because a line starting with it
// would be a comment.
constexpr std::pair<std::string_view, std::string_view> electronic_symbols[] = {
    {".", "dot"},         {"-", "dash"},          {"_", "underscore"},      {"!", "exclamation mark"},
    {"#", "number sign"}, {"$", "dollar sign"},   {"%", "percent"},         {"&", "ampersand"},
    {"'", "quote"},       {"*", "asterisk"},      {"+", "plus"},            {"/", "slash"},
    {"=", "equal sign"},  {"?", "question mark"}, {"^", "circumflex"},      {"`", "right single quote"},
    {"|", "vertical bar"}, {"~", "tilde"},        {",", "comma"},
};

// Keys the address words by what the first table speaks: its row vuv, VUV becomes the entry VUV,
// VUV. A word added to the address list therefore turns up here without a second edit.
WordTable build_address_word_keys()
{
    std::vector<WordTableEntry> entries;
    for (const WordTableEntry& e : en_address_word_table().entries)
        entries.push_back({e.spoken, e.spoken, 0});
    return word_table_build(std::move(entries));
}

// Per-unit endings of prices ("$15/hr") and the words they are read as.
constexpr std::string_view per_unit_text =
    "/ea\teach\n"
    "/dozen\tper dozen\n"
    "/sec\tper second\n"
    "/min\tper minute\n"
    "/hr\tper hour\n"
    "/h\tper hour\n"
    "/d\tper day\n"
    "/wk\tper week\n"
    "/mo\tper month\n"
    "/yr\tper year\n"
    "/svc\tper service\n"
    "/L\tper liter\n"
    "/l\tper liter\n"
    "/gal\tper gallon\n"
    "/gallon\tper gallon\n"
    "/kg\tper kilogram\n"
    "/g\tper gram\n"
    "/lb\tper pound\n"
    "/pound\tper pound\n"
    "/oz\tper ounce\n"
    "/ounce\tper ounce\n"
    "/unit\tper unit\n"
    "/ft\tper foot\n"
    "/foot\tper foot\n"
    "/'\tper foot\n"
    "/in\tper inch\n"
    "/inch\tper inch\n"
    "/\"\tper inch\n"
    "/m\tper meter\n"
    "/meter\tper meter\n"
    "/yard\tper yard\n"
    "/yd\tper yard\n"
    "/mile\tper mile\n"
    "/mi\tper mile\n"
    "/square meter\tper square meter\n"
    "/sq meter\tper square meter\n"
    "/sq m\tper square meter\n"
    "/m²\tper square meter\n"
    "/square foot\tper square foot\n"
    "/sq foot\tper square foot\n"
    "/sq ft\tper square foot\n"
    "/ft²\tper square foot\n"
    "/cubic foot\tper cubic foot\n"
    "/cu foot\tper cubic foot\n"
    "/cu ft\tper cubic foot\n"
    "/ft³\tper cubic foot\n"
    "/cubic meter\tper cubic meter\n"
    "/cu meter\tper cubic meter\n"
    "/cu m\tper cubic meter\n"
    "/m³\tper cubic meter\n"
    "/visit\tper visit\n"
    "/page\tper page\n"
    "/pg\tper page\n"
    "/usr\tper user\n"
    "/user\tper user\n"
    "/night\tper night\n"
    "/passenger\tper passenger\n"
    "/word\tper word\n"
    "/wd\tper word\n"
    "/GB\tper gigabyte\n"
    "/MB\tper megabyte\n"
    "/TB\tper terrabyte\n"
    "/cycle\tper cycle\n"
    "/load\tper load\n"
    "/person\tper person\n"
    "/task\tper task\n"
    "/shift\tper shift\n"
    "/project\tper project\n"
    "/class\tper class\n"
    "/session\tper session\n";

// Swaps the end of the words for the written form of the first row whose spoken form they end in,
// and answers none when no row fits. "forty three" has 11 characters and "three" has 5, so the
// first 6, "forty ", are kept and "third" is added.
std::optional<std::string> replace_ending(std::string_view words, const WordTable& table)
{
    // The comparison is by letters, not whole words, so the ending may follow a space, a hyphen or
    // another letter. No cardinal ending in the ordinal table is the end of another, so the row
    // order does not change the result; a new row should keep that true.
    for (const WordTableEntry& row : table.entries)
        if (words.ends_with(row.spoken))
            return std::string(words.substr(0, words.size() - row.spoken.size())) + row.written;
    return std::nullopt;
}

} // namespace

// Some keys are the beginning of others: "/m" starts "/min", "/mi", "/mo" and "/m²". Taking the
// shortest match would read "/min" as "per meter" with "in" left over. Case matters as well, so
// "/L" and "/l" each have a row. "/ea" is the one ending whose spoken form, "each", does not begin
// with "per".
const WordTable& en_per_unit_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(per_unit_text); });
    return table.get();
}

const WordTable& en_ordinal_word_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(ordinal_word_text); });
    return table.get();
}

const WordTable& en_twelfth_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(twelfth_text); });
    return table.get();
}

const WordTable& en_card_phrase_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(card_phrase_text); });
    return table.get();
}

const WordTable& en_address_word_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(address_word_text); });
    return table.get();
}

// Uses the builder function above in place of a lambda, because the input is another table and not
// a literal text.
const WordTable& en_address_word_keys()
{
    return built_once<WordTable, build_address_word_keys>();
}

const WordTable& en_domain_suffix_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(domain_suffix_text); });
    return table.get();
}

// Each key is a single character. "@" and ":" have no row, so looking them up here finds nothing.
const WordTable& en_electronic_symbol_table()
{
    static const BuiltOnce<WordTable> table(+[] { return word_table_from_map(electronic_symbols); });
    return table.get();
}

// Only the end of the text changes, so all words before the last are carried over as they are. The
// rules go from the most particular to the most general, and the first that fits decides.
std::string en_ordinal_word(std::string_view w)
{
    if (auto replaced = replace_ending(w, en_ordinal_word_table()))
        return *replaced;
    if (auto replaced = replace_ending(w, en_twelfth_table()))
        return *replaced;
    // Must come before the last rule, which would make "seventyth". "seventy" loses its "ty" and
    // gains "tieth", giving "seventieth"; "seventy two" never gets here, as the table has already
    // made it "seventy second".
    if (w.ends_with("ty"))
        return std::string(w.substr(0, w.size() - 2)) + "tieth";
    // Takes whatever is left: "six" gives "sixth", "fourteen" gives "fourteenth" and "one hundred"
    // gives "one hundredth". "eighteen" and "nineteen" also end up here, since they contain
    // "eight" and "nine" but do not end in them. Empty input gives a bare "th", so callers should
    // pass at least one word.
    return std::string(w) + "th";
}

} // namespace tavro::normaliser::en
