// Rewrites a job's text into spoken form with the text normaliser of its
// language, keeping the engine's start and pause markers intact.
#pragma once

#include "language_table.h"
#include "normaliser_api.h"

#include <string>
#include <string_view>

namespace tavro::zezuz {

// Wraps every start or pause marker in a pronunciation group so that the
// normaliser passes it through, and unwraps such groups again.
std::string guard_markers(std::string_view text);
std::string unguard_markers(std::string_view text);

// The normalised text for a request language; languages without a row in the
// table get the language-independent clean-up only.
std::string normalize_text_for_language(const NormaliserApi& api, void* handle, const LanguageTable& table,
                                        std::string_view text, std::string_view language);

}  // namespace tavro::zezuz
