// The Telugu token dispatch and sentence loop. The sentence loop speaks the
// commonest single-field tokens (plain words, bare cardinals, hour-minute
// times, simple measures, whole-number money) straight from their fields.

#include "lang/te/verbalize.h"

#include "lang/common/token_items_sentence.h"
#include "lang/common/verbalizers.h"
#include "permute.h"
#include "tag/fields.h"

namespace tavro::normaliser::te {
namespace {

using ClassVerbalizer = std::optional<std::string> (*)(const FieldList&);

// Maps the class name of a token to the function that orders and joins its fields. An ordinal goes
// to the shared integer_field; "name" tokens are absent because they are handled before the table
// is consulted.
constexpr TokenClass<ClassVerbalizer> classes[] = {
    {"cardinal", te_verbalize_cardinal},     {"decimal", te_verbalize_decimal}, {"fraction", te_verbalize_fraction},
    {"ordinal", integer_field},              {"measure", te_verbalize_measure}, {"money", te_verbalize_money},
    {"date", te_verbalize_date},             {"time", te_verbalize_time},       {"telephone", te_verbalize_telephone},
    {"electronic", te_verbalize_electronic}, {"roman", te_verbalize_roman},
};

// The value of a lone string field of the given key, or none.
std::optional<std::string_view> only_string(const FieldList& fields, std::string_view key)
{
    // A second field, such as negative beside integer, makes this fail, so a negative cardinal is
    // left to its full verbaliser.
    if (fields.size() != 1)
        return std::nullopt;
    FieldCursor cursor{&fields};
    return next_string_field(cursor, key);
}

// The sentence shortcuts: true when the token was spoken into out.
bool shortcut(const TokenField& field, std::string& out)
{
    // Every branch below finishes its checks before it writes, so a false return leaves out
    // untouched and the full verbaliser can still speak the token.
    if (field.kind != TokenField::Kind::nested)
        return false;
    const FieldList& children = field.children;
    FieldCursor cursor{&children};
    // Two children alone are not enough: a day_period with hours also has two, and fails when
    // "hours" is asked for first.
    if (field.key == "time" && children.size() == 2) {
        const std::optional<std::string_view> hours = next_string_field(cursor, "hours");
        const std::optional<std::string_view> minutes = hours ? next_string_field(cursor, "minutes") : std::nullopt;
        if (!minutes)
            return false;
        split_on_nbsp(out, te_hours_and_minutes(*hours, *minutes));
        return true;
    }
    if (field.key == "cardinal") {
        const std::optional<std::string_view> integer = only_string(children, "integer");
        if (!integer)
            return false;
        split_on_nbsp(out, *integer);
        return true;
    }
    if (field.key == "measure" && (children.size() == 2 || children.size() == 3)) {
        // Only a nested cardinal holding a lone integer qualifies; a decimal or a negative number
        // leaves the shortcut here or at the next check.
        const TokenField& number = children[0];
        if (number.kind != TokenField::Kind::nested || number.key != "cardinal")
            return false;
        const std::optional<std::string_view> integer = only_string(number.children, "integer");
        // The number was read directly from children[0], so the cursor is moved past it by hand
        // before units is read.
        cursor.index = 1;
        const std::optional<std::string_view> units = integer ? next_string_field(cursor, "units") : std::nullopt;
        if (!units)
            return false;
        // A third child is tolerated only as the preserve_order flag, which adds nothing to the
        // speech.
        if (children.size() == 3 &&
            (children[2].kind != TokenField::Kind::preserve_order || children[2].key != "preserve_order"))
            return false;
        split_on_nbsp(out, *integer);
        out += ' ';
        split_on_nbsp(out, *units);
        return true;
    }
    if (field.key == "money" && children.size() == 2) {
        const std::optional<std::string_view> amount = next_string_field(cursor, "integer_part");
        const std::optional<std::string_view> currency = amount ? next_string_field(cursor, "currency_maj") : std::nullopt;
        if (!currency)
            return false;
        split_on_nbsp(out, *amount);
        out += ' ';
        split_on_nbsp(out, *currency);
        return true;
    }
    return false;
}

} // namespace

// Expects exactly one field. A plain word is returned as it stands; anything else goes through the
// class table, and no-break spaces in the result become ordinary ones.
std::optional<std::string> te_verbalize_token(const FieldList& fields)
{
    if (fields.size() != 1)
        return std::nullopt;
    const TokenField& field = fields.front();
    if (field.key == "name" && field.kind == TokenField::Kind::text) {
        // An empty word or one containing a space has no reading. The sentence loop repeats this
        // test, and the two must agree or a token would be accepted in one place and refused in
        // the other.
        if (field.value.empty() || field.value.find(' ') != std::string::npos)
            return std::nullopt;
        return field.value;
    }
    std::optional<std::string> text = verbalize_token_class(fields, classes);
    if (text && text->find("\u00A0") != std::string::npos)
        text = nbsp_to_space(*text);
    return text;
}

// Gives the shared loop a quick path for single tokens, with te_verbalize_token as the full path.
std::optional<std::string> te_verbalize_sentence(const Language&, const TokenItems& items)
{
    const auto single_field = [](const FieldList& token, std::string& out) {
        // The three results differ: not_spoken hands the token on to te_verbalize_token, while
        // no_reading reports that it cannot be spoken at all.
        if (token.size() != 1)
            return TokenShortcut::not_spoken;
        const TokenField& field = token.front();
        if (field.key == "name" && field.kind == TokenField::Kind::text) {
            if (field.value.empty() || field.value.find(' ') != std::string::npos)
                return TokenShortcut::no_reading;
            out += field.value;
            return TokenShortcut::spoken;
        }
        return shortcut(field, out) ? TokenShortcut::spoken : TokenShortcut::not_spoken;
    };
    return verbalize_token_items(items, " ", 48, single_field, te_verbalize_token);
}

} // namespace tavro::normaliser::te
