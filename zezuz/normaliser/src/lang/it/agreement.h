#pragma once
// Italian "1" before the noun it counts, as the article its gender and first
// letters want: "un libro", "uno zaino", "una camera", "un'ora".

#include "tag/token_text.h"

#include <optional>

namespace tavro::normaliser::it {

// The items with each "1" alone before a noun written as its article (with
// the noun where the article elides into it); none when none changes.
std::optional<TokenItems> it_agree_one(const TokenItems& items);

} // namespace tavro::normaliser::it
