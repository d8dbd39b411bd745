#pragma once
// Digits beside a word that says what they are (a card number, a PIN or
// postal code): the groups of such words and the test both the proposal
// and the writing of the telephone token run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ta {

struct ContextGroup {
    const std::vector<std::string>* words;
    std::size_t least_digits;
    double score;
};

const std::vector<ContextGroup>& ta_context_groups();

// Whether the group's words accept a digit token of the body.
bool ta_context_accepts(std::string_view body, const ContextGroup& group);
// Every accepted (token, word) pair's number_part value, in order.
std::vector<std::string> ta_context_readings(std::string_view body, const ContextGroup& group);

} // namespace tavro::normaliser::ta
