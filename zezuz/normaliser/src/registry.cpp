#include "registry.h"

#include "built_once.h"

#include <algorithm>
#include <memory>

#include "language_slots.inc"

namespace tavro::normaliser {
namespace {

constexpr std::int64_t profile3_whitespace_weight = 1100000;

// A language this build left out: no taggers and no span matcher, so no
// sentence of it is changed; profile and word separator are the language's.
class LanguageWithoutTaggers final : public Language {
public:
    explicit LanguageWithoutTaggers(const LanguageRow& slot) : slot_(slot) {}

    std::string_view code() const override { return slot_.code; }
    SegmentationProfile segmentation_profile() const override
    {
        return {slot_.profile, slot_.profile == 3 ? profile3_whitespace_weight : 0};
    }
    std::span<const Tagger* const> taggers() const override { return {}; }
    std::optional<std::string> verbalize_token(const FieldList&) const override { return std::nullopt; }
    std::string_view word_separator() const override { return slot_.joins_words ? "" : " "; }

private:
    const LanguageRow& slot_;
};

using Placeholders = std::array<std::unique_ptr<const Language>, language_slot_count>;

Placeholders build_placeholders()
{
    Placeholders out;
    for (std::size_t i = 0; i < slots.size(); ++i)
        out[i] = std::make_unique<LanguageWithoutTaggers>(slots[i]);
    return out;
}

} // namespace

const std::array<std::string_view, language_slot_count>& language_codes()
{
    static const std::array<std::string_view, language_slot_count> codes = [] {
        std::array<std::string_view, language_slot_count> out;
        std::transform(slots.begin(), slots.end(), out.begin(), [](const LanguageRow& s) { return s.code; });
        return out;
    }();
    return codes;
}

std::optional<std::size_t> language_slot(std::string_view code)
{
    if (code.size() != 2)
        return std::nullopt;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].code == code)
            return i;
    return std::nullopt;
}

const Language* language_in_rows(std::span<const LanguageRow> rows, std::string_view code)
{
    for (const LanguageRow& row : rows)
        if (row.code == code)
            return row.accessor != nullptr ? &row.accessor() : nullptr;
    return nullptr;
}

const Language* language_for_code(std::string_view code)
{
    const auto slot = language_slot(code);
    if (!slot)
        return nullptr;
    if (const Language* own = language_in_rows(std::span(slots).subspan(*slot, 1), code))
        return own;
    static const BuiltOnce<Placeholders> placeholders(build_placeholders);
    return placeholders.get()[*slot].get();
}

} // namespace tavro::normaliser
