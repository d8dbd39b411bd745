#include "lang/pt/tables.h"
#include "lang/pt/verbalizers/verbalizers.h"

namespace tavro::normaliser::pt {
namespace {

// Every ordinal word of the table turned feminine where it ends a word;
// the "ésimo" row serves every ordinal ending in it.
std::string feminine(std::string_view words)
{
    const WordTable& table = pt_feminine_ordinals();
    std::string out;
    std::size_t p = 0;
    while (p < words.size()) {
        const WordTableEntry* hit = nullptr;
        for (const WordTableEntry& e : table.entries) {
            if (e.written.empty() || !words.substr(p).starts_with(e.written))
                continue;
            const std::size_t after = p + e.written.size();
            if (after == words.size() || words[after] == ' ') {
                hit = &e;
                break;
            }
        }
        if (hit != nullptr) {
            out += hit->spoken;
            p += hit->written.size();
        } else {
            out += words[p++];
        }
    }
    return out;
}

} // namespace

std::optional<std::string> pt_verbalize_ordinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto integer = pt_next_field(cursor, "integer");
    const auto features = integer ? pt_next_field(cursor, "morphosyntactic_features") : std::nullopt;
    if (!features || !pt_at_end(cursor))
        return std::nullopt;
    if (*features == "gender_masc")
        return std::string(*integer);
    if (*features == "gender_fem")
        return feminine(*integer);
    return std::nullopt;
}

} // namespace tavro::normaliser::pt
