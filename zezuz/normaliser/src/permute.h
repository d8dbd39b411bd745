#pragma once
// Trying the arrangements of an item's fields until a verbaliser accepts one:
// taggers write fields in the order they find them, verbalisers read them in
// the order they are spoken.

#include "tag/token_text.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace tavro::normaliser {

using VerbalizeCheck = std::function<std::optional<std::string>(const FieldList&)>;
using MatchCheck = std::function<bool(const FieldList&)>;
using Count128 = unsigned __int128;

// True when the field, or any field nested in it, has an empty value.
bool has_none(const TokenField& field);
bool has_none(const FieldList& fields);
// n! times the counts of every nested field's children, saturating.
Count128 permutation_count(const FieldList& fields);
Count128 saturating_multiply(Count128 a, Count128 b);

// The fields as given first, then every other arrangement once; the first
// success ends the search.
std::optional<std::string> permute_verbalize(const FieldList& fields, const VerbalizeCheck& check);
bool permute_until_match(const FieldList& fields, const MatchCheck& check);

// A check that arranges several items one after another, the first varying
// slowest, and hands all arranged lists to a final check.
class PermuteGroupsContinuation {
public:
    using FinalCheck = std::function<std::optional<std::string>(std::span<const FieldList>)>;

    PermuteGroupsContinuation(std::span<const FieldList> remaining, std::vector<FieldList>& arranged,
                              const FinalCheck& final_check);
    std::optional<std::string> operator()(const FieldList& fields) const;

private:
    std::span<const FieldList> remaining_;
    std::vector<FieldList>* arranged_;
    const FinalCheck* final_check_;
};

// Verbalises items together: all combinations of their arrangements.
std::optional<std::string> permute_groups(std::span<const FieldList> items,
                                          const PermuteGroupsContinuation::FinalCheck& final_check);

} // namespace tavro::normaliser
