/*
 * Searches the orderings of a field list, and of the lists nested in it, for the first one a
 * callback accepts. search walks the orders of one level and arrange_fields places the fields one
 * by one; at a nested field it calls search again with a callback that places the rest, so the
 * levels combine by backtracking. A set optional ends the search and is passed straight up.
 * permute_groups chains whole lists the same way.
 */
#include "permute.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace tavro::normaliser {
namespace {

using Leaf = std::function<std::optional<std::string>(const FieldList&)>;

std::optional<std::string> search(const FieldList& fields, const VerbalizeCheck& check);

// Builds the arrangements for one order of the top level, position by
// position, arranging nested fields recursively.
std::optional<std::string> arrange_fields(const FieldList& fields, const std::vector<std::size_t>& order,
                                          std::size_t d, FieldList& out, const Leaf& leaf)
{
    if (d == order.size())
        return leaf(out);
    const TokenField& f = fields[order[d]];
    if (f.kind == TokenField::Kind::nested) {
        // Runs for each arrangement of the children the inner search offers: it puts them at
        // position d and goes on with d + 1. Returning nullopt makes the inner search try its next
        // arrangement.
        const VerbalizeCheck with_children = [&](const FieldList& children) -> std::optional<std::string> {
            TokenField nested{f.key, TokenField::Kind::nested, {}, children};
            out.push_back(std::move(nested));
            auto answer = arrange_fields(fields, order, d + 1, out, leaf);
            // out is shared down the recursion, so the push has to be undone before another order
            // is tried.
            out.pop_back();
            return answer;
        };
        return search(f.children, with_children);
    }
    out.push_back(f);
    auto answer = arrange_fields(fields, order, d + 1, out, leaf);
    out.pop_back();
    return answer;
}

// Concerns one level; nested lists decide for themselves. An empty list is not fixed, but
// next_permutation returns false for it at once.
bool fixed_order(const FieldList& fields)
{
    return fields.size() == 1 ||
           std::any_of(fields.begin(), fields.end(), [](const TokenField& f) { return f.key == "preserve_order"; });
}

std::optional<std::string> search(const FieldList& fields, const VerbalizeCheck& check)
{
    if (auto answer = check(fields))
        return answer;
    const bool fixed = fixed_order(fields);
    std::vector<std::size_t> order(fields.size());
    std::iota(order.begin(), order.end(), 0);
    // The first complete arrangement equals the fields as given: already tried.
    bool skipped_first = false;
    const Leaf leaf = [&](const FieldList& arranged) -> std::optional<std::string> {
        // Holds because order starts sorted and a nested search offers its children as given
        // first. For a, b{c,d} the checks see a b{c,d}, a b{d,c}, b{c,d} a, b{d,c} a.
        if (!skipped_first) {
            skipped_first = true;
            return std::nullopt;
        }
        return check(arranged);
    };
    FieldList out;
    out.reserve(fields.size());
    for (;;) {
        if (auto answer = arrange_fields(fields, order, 0, out, leaf))
            return answer;
        // Tested after the first pass, not before it, since nested children may be rearranged even
        // when this level is fixed.
        if (fixed || !std::next_permutation(order.begin(), order.end()))
            return std::nullopt;
    }
}

} // namespace

bool has_none(const TokenField& field)
{
    if (field.kind == TokenField::Kind::empty)
        return true;
    return field.kind == TokenField::Kind::nested && has_none(field.children);
}

bool has_none(const FieldList& fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const TokenField& f) { return has_none(f); });
}

Count128 saturating_multiply(Count128 a, Count128 b)
{
    constexpr Count128 max = ~Count128{0};
    // Dividing detects the overflow without causing it; the zero test keeps the division defined.
    if (a != 0 && b > max / a)
        return max;
    return a * b;
}

// Two fields, one of them holding two children, give 2! * 2! = 4. The preserve_order key isn't
// looked at, so the number can exceed the checks really made.
Count128 permutation_count(const FieldList& fields)
{
    Count128 count = 1;
    for (std::size_t k = 2; k <= fields.size(); ++k)
        count = saturating_multiply(count, k);
    for (const TokenField& f : fields)
        if (f.kind == TokenField::Kind::nested)
            count = saturating_multiply(count, permutation_count(f.children));
    return count;
}

std::optional<std::string> permute_verbalize(const FieldList& fields, const VerbalizeCheck& check)
{
    return search(fields, check);
}

bool permute_until_match(const FieldList& fields, const MatchCheck& check)
{
    // search stops on a set optional whatever its text, so an empty string can stand for a match.
    const VerbalizeCheck as_text = [&](const FieldList& arranged) -> std::optional<std::string> {
        if (check(arranged))
            return std::string();
        return std::nullopt;
    };
    return search(fields, as_text).has_value();
}

// Keeps a span and pointers, so copies made by std::function share one arranged list. The list,
// the items and the final check must outlive the search.
PermuteGroupsContinuation::PermuteGroupsContinuation(std::span<const FieldList> remaining,
                                                     std::vector<FieldList>& arranged,
                                                     const FinalCheck& final_check)
    : remaining_(remaining), arranged_(&arranged), final_check_(&final_check)
{
}

std::optional<std::string> PermuteGroupsContinuation::operator()(const FieldList& fields) const
{
    // The list holds one arrangement per item placed so far. If the final check refuses, the last
    // item moves to its next arrangement before an earlier one does.
    arranged_->push_back(fields);
    std::optional<std::string> answer;
    if (!remaining_.empty())
        answer = permute_verbalize(remaining_.front(),
                                   PermuteGroupsContinuation(remaining_.subspan(1), *arranged_, *final_check_));
    else
        answer = (*final_check_)(*arranged_);
    arranged_->pop_back();
    return answer;
}

std::optional<std::string> permute_groups(std::span<const FieldList> items,
                                          const PermuteGroupsContinuation::FinalCheck& final_check)
{
    if (items.empty())
        return final_check({});
    std::vector<FieldList> arranged;
    return permute_verbalize(items.front(), PermuteGroupsContinuation(items.subspan(1), arranged, final_check));
}

} // namespace tavro::normaliser
