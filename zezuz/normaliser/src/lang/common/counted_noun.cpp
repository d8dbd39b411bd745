/*
 * Adjusts number words in a sentence's token items to suit the words around them, leaving the
 * grammar to forms supplied by the caller. Both agree_with_counted_nouns overloads go through
 * agree_in_place, which swaps the integer text of a cardinal and keeps the number of items.
 * agree_halves_with_counted_nouns builds a new list instead, since a half may become several words
 * and may absorb the word before it. These functions return nullopt when nothing changed, so the
 * caller can keep the items it has. The functions at the end are helpers for text whose words are
 * parted by single spaces.
 */
#include "lang/common/counted_noun.h"

#include "tag/fields.h"
#include "text/split.h"

#include <array>

namespace tavro::normaliser {
namespace {

// The cardinal's integer field of a tokens item holding a cardinal of that
// one field (or a negative sign and it), else none.
const TokenField* lone_cardinal_integer(const FieldList& item)
{
    // An item is a list of one nested field whose single child is the token itself, here the
    // cardinal. The other item readers below test for the same shape before they index into it.
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1)
        return nullptr;
    const TokenField& cardinal = item[0].children[0];
    if (std::string_view(cardinal.key) != "cardinal" || cardinal.kind != TokenField::Kind::nested)
        return nullptr;
    const TokenField* integer = nullptr;
    // A field other than integer and negative rejects the cardinal, so a number carrying further
    // features is left as it is. The pointer returned points into item and lives no longer than it
    // does.
    for (const TokenField& field : cardinal.children) {
        if (field.kind != TokenField::Kind::text)
            return nullptr;
        if (field.key == field_key::integer)
            integer = &field;
        else if (field.key != field_key::negative)
            return nullptr;
    }
    return integer;
}

// The size of the punctuation mark or closing quote or bracket that ends
// word ("mesa»", "книги)", "casas”", "Tasse“"), or 0.
std::size_t closing_mark_size(std::string_view word)
{
    if (word.empty())
        return 0;
    if (std::string_view(".,;:!?)]}\"'").find(word.back()) != std::string_view::npos)
        return 1;
    // These marks take several bytes each in UTF-8, so they are compared as whole strings and not
    // by their last byte.
    static constexpr std::array<std::string_view, 9> marks = {"»", "›", "”", "“", "’", "」", "』", "）", "］"};
    for (std::string_view mark : marks)
        if (word.size() > mark.size() && word.ends_with(mark))
            return mark.size();
    return 0;
}

// The word of a tokens { name } item without the punctuation after it;
// empty for the marks that end a sentence as its last item, none for other
// punctuation alone.
std::optional<std::string_view> name_word(const FieldList& item, bool last)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1)
        return std::nullopt;
    const TokenField& name = item[0].children[0];
    if (name.key != field_key::name || name.kind != TokenField::Kind::text)
        return std::nullopt;
    std::string_view word = name.value;
    // A name made up of "." , "!" and "?" as the last item means the number ends the sentence,
    // which is reported as an empty noun. In the middle of a sentence it gives none, and the
    // number is left alone.
    if (word.find_first_not_of(".!?") == std::string_view::npos)
        return last ? std::optional<std::string_view>("") : std::nullopt;
    // Marks can be stacked, so they come off one at a time: "книги)," loses the comma, then the
    // bracket. Each round shortens the word, so the loop ends.
    while (const std::size_t mark = closing_mark_size(word))
        word.remove_suffix(mark);
    // A name such as "," has nothing left and is no noun.
    if (word.empty())
        return std::nullopt;
    return word;
}

// The text of a tokens { name } item as written, else empty.
std::string_view written_name(const FieldList& item)
{
    // Keeps the punctuation that name_word strips, so a form sees the neighbouring words exactly
    // as they stand. The view points into item.
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1)
        return {};
    const TokenField& name = item[0].children[0];
    if (name.key != field_key::name || name.kind != TokenField::Kind::text)
        return {};
    return name.value;
}

// Whether word is only quotes and brackets that open what follows ("„", "(").
bool only_opening_marks(std::string_view word)
{
    // Marks are taken off the front until none fits, so "(„" passes and "(a" fails at the letter.
    static constexpr std::array<std::string_view, 9> marks = {"\"", "'", "(", "[", "„", "“", "«", "»", "‚"};
    while (!word.empty()) {
        bool found = false;
        for (std::string_view mark : marks)
            if (word.starts_with(mark)) {
                word.remove_prefix(mark.size());
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

// Offers each lone cardinal to form together with its surroundings. An answer of nullopt, or of
// the same words, leaves the number unchanged.
template <class Form>
std::optional<TokenItems> agree_in_place(const TokenItems& items, Form&& form)
{
    std::optional<TokenItems> changed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TokenField* integer = lone_cardinal_integer(items[i]);
        if (integer == nullptr)
            continue;
        // A cardinal that is the last item gets an empty noun, just like one followed by the
        // closing full stop.
        const std::optional<std::string_view> noun =
            i + 1 < items.size() ? name_word(items[i + 1], i + 2 == items.size()) : std::optional<std::string_view>("");
        if (!noun)
            continue;
        // Spots a pair of cardinals with two written words between them. In "from 5 up to 10 cars"
        // the second cardinal is item 4 and the first is item 1, so the place also receives item
        // 0, "from".
        const bool joined = i >= 3 && lone_cardinal_integer(items[i - 3]) != nullptr &&
                            !written_name(items[i - 2]).empty() && !written_name(items[i - 1]).empty();
        const CountedNounPlace place{i > 0 ? written_name(items[i - 1]) : std::string_view(), *noun,
                                     i + 2 < items.size() ? written_name(items[i + 2]) : std::string_view(),
                                     joined && i >= 4 ? written_name(items[i - 4]) : std::string_view(),
                                     i == 0 || (i == 1 && only_opening_marks(written_name(items[0])))};
        std::optional<std::string> agreed = form(integer->value, place);
        if (!agreed || *agreed == integer->value)
            continue;
        // The list is copied at the first change and not before. Neighbours are still read from
        // items, so an earlier change does not affect what later cardinals see. The field is
        // looked up again in the copy because integer points into the original; index i fits both,
        // as no item is added or removed.
        if (!changed)
            changed = items;
        *const_cast<TokenField*>(lone_cardinal_integer((*changed)[i])) = TokenField{"integer", TokenField::Kind::text, std::move(*agreed), {}};
    }
    return changed;
}

// Whether a tokens item holds a fraction of these numerator and
// denominator words and nothing else but their form's feature.
bool lone_fraction_of(const FieldList& item, std::string_view numerator, std::string_view denominator)
{
    if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].children.size() != 1)
        return false;
    const TokenField& fraction = item[0].children[0];
    if (fraction.key != "fraction" || fraction.kind != TokenField::Kind::nested)
        return false;
    bool has_numerator = false;
    bool has_denominator = false;
    // A field outside the three names, such as a sign or an integer part, makes this false, so a
    // mixed number like two and a half is not taken for a plain half.
    for (const TokenField& field : fraction.children) {
        if (field.kind != TokenField::Kind::text)
            return false;
        if (field.key == "numerator")
            has_numerator = field.value == numerator;
        else if (field.key == "denominator")
            has_denominator = field.value == denominator;
        else if (field.key != "morphosyntactic_features")
            return false;
    }
    return has_numerator && has_denominator;
}

} // namespace

// Copies the items one by one and puts a fraction equal to the half's words into the form that
// half.form gives for its neighbours. Items without a reading go through unchanged.
std::optional<TokenItems> agree_halves_with_counted_nouns(const TokenItems& items, const HalfWords& half)
{
    TokenItems out;
    bool changed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::optional<HalfReading> reading;
        if (lone_fraction_of(items[i], half.numerator, half.denominator)) {
            const std::optional<std::string_view> noun = i + 1 < items.size()
                                                             ? name_word(items[i + 1], i + 2 == items.size())
                                                             : std::optional<std::string_view>("");
            const std::string_view before = i > 0 ? written_name(items[i - 1]) : std::string_view();
            if (noun)
                reading = half.form({before, *noun, i + 2 < items.size() ? written_name(items[i + 2]) : std::string_view()});
            // With words_before set, the reading also covers the word before the fraction. Without
            // a written word there, nothing can be replaced, so the fraction stays as it was.
            if (reading && reading->words_before && before.empty())
                reading.reset();
        }
        if (!reading) {
            out.push_back(items[i]);
            continue;
        }
        changed = true;
        if (reading->words_before) {
            // Carries an ASCII capital over from the replaced word, so a sentence start keeps it:
            // 'h' becomes 'H'. The arithmetic needs the reading to begin with a lower-case ASCII
            // letter. The replaced word is known not to be empty from the check above.
            if (items[i - 1][0].children[0].value[0] >= 'A' && items[i - 1][0].children[0].value[0] <= 'Z')
                reading->words[0] = static_cast<char>(reading->words[0] - 'a' + 'A');
            // The last item in out is the preceding name, copied unchanged, because a name item
            // cannot be a fraction and so was not rewritten.
            out.pop_back();
        }
        // One plain word a tokens item, as the words of the sentence are.
        for (const std::string_view word : split_all(reading->words, ' ')) {
            // Copying the fraction's item keeps its outer field; only the children are replaced.
            FieldList item = items[i];
            item[0].children = {TokenField{std::string(field_key::name), TokenField::Kind::text, std::string(word), {}}};
            out.push_back(std::move(item));
        }
    }
    if (!changed)
        return std::nullopt;
    return out;
}

std::optional<TokenItems> agree_with_counted_nouns(const TokenItems& items, CountedNounForm form)
{
    // Adapts a form that needs just the noun to the wider call and drops the rest of the place.
    return agree_in_place(items, [form](std::string_view number, const CountedNounPlace& place) { return form(number, place.noun); });
}

std::optional<TokenItems> agree_with_counted_nouns(const TokenItems& items, CountedNounPlaceForm form)
{
    return agree_in_place(items, form);
}

// Passes each word from index first onwards to change and copies the others as they are. For "a b
// c" with first 1, change sees "b" and "c". A word counts as changed whenever change returns a
// value, even an equal one.
std::optional<std::string> change_words(std::string_view text, std::size_t first,
                                        std::optional<std::string> (*change)(std::string_view word))
{
    std::string out;
    bool any = false;
    std::size_t index = 0;
    std::size_t pos = 0;
    // Running up to and including the size gives a trailing space its empty last word, so spacing
    // survives; after the last word pos is size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t space = text.find(' ', pos);
        if (space == std::string_view::npos)
            space = text.size();
        const std::string_view word = text.substr(pos, space - pos);
        // Tests the index and not whether out is empty, so the space after an empty first word is
        // kept.
        if (index > 0)
            out.push_back(' ');
        std::optional<std::string> changed = index >= first ? change(word) : std::nullopt;
        if (changed) {
            any = true;
            out += *changed;
        } else {
            out += word;
        }
        ++index;
        pos = space + 1;
    }
    if (!any)
        return std::nullopt;
    return out;
}

// Gives the index of the word after the last scale word, counted from 0 as in change_words, or 0
// if there is none. In "two thousand five" with "thousand" as the scale it is 2; when the scale
// word ends the text, it is the number of words.
std::size_t words_after_scale(std::string_view text, bool (*scale)(std::string_view word))
{
    std::size_t after = 0;
    std::size_t index = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t space = text.find(' ', pos);
        if (space == std::string_view::npos)
            space = text.size();
        if (scale(text.substr(pos, space - pos)))
            after = index + 1;
        ++index;
        pos = space + 1;
    }
    return after;
}

// Text without a space is returned whole, and text ending in a space gives an empty word.
std::string_view last_word(std::string_view text)
{
    const std::size_t space = text.rfind(' ');
    return space == std::string_view::npos ? text : text.substr(space + 1);
}

bool is_listed(std::span<const std::string_view> words, std::string_view word)
{
    for (std::string_view w : words)
        if (w == word)
            return true;
    return false;
}

// Only an ASCII capital is lowered; a first letter of several bytes is left as it is.
std::string ascii_lower_first(std::string_view word)
{
    std::string out(word);
    if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z')
        out[0] = static_cast<char>(out[0] - 'A' + 'a');
    return out;
}

bool ends_with_any(std::string_view word, std::initializer_list<std::string_view> endings)
{
    // The size test must come before the subtraction, which would wrap round for an ending longer
    // than the word and make substr throw. An empty ending matches every word.
    for (std::string_view ending : endings)
        if (word.size() >= ending.size() && word.substr(word.size() - ending.size()) == ending)
            return true;
    return false;
}

} // namespace tavro::normaliser
