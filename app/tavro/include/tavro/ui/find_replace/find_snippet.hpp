#pragma once

#include "tavro/ui/tavro_colors.hpp"

#include <tavro_platform/text/regex.hpp>

#include <string>
#include <string_view>

// What a result row of the find screen shows of its paragraph: the window
// around the first match, with ellipses where the paragraph goes on.
namespace tavro::ui {

struct FindSnippet {
  bool matched = false;  // without a match, `before` holds the whole text
  bool leadingEllipsis = false;
  bool trailingEllipsis = false;
  std::u16string before{};
  std::u16string match{};
  std::u16string after{};

  bool operator==(const FindSnippet&) const = default;
};

// Characters of context before the match's start and after its end.
inline constexpr std::size_t kSnippetBefore = 40;
inline constexpr std::size_t kSnippetAfter = 60;

FindSnippet findSnippet(std::u16string_view text, const platform::Regex& pattern);

// Pango markup: the reading font in ink, the match in weight 600 on amber
// at 30 % opacity.
std::string snippetMarkup(const FindSnippet& snippet, const TavroColors& colours);

}  // namespace tavro::ui
