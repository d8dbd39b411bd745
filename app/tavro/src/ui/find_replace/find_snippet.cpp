/*
 * Cuts a short window of text around the first match of a pattern and renders it as Pango markup.
 * findSnippet splits the window into the parts before, in and after the match; snippetMarkup
 * escapes each part, adds an ellipsis where text was cut off and puts the match in a highlighted
 * span.
 */
#include "tavro/ui/find_replace/find_snippet.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/offsets.hpp>

#include <glibmm/markup.h>

#include <algorithm>

namespace tavro::ui {

namespace {

std::string escaped(std::u16string_view text) { return Glib::Markup::escape_text(platform::toUtf8(text)); }

}  // namespace

FindSnippet findSnippet(std::u16string_view text, const platform::Regex& pattern) {
  const std::optional<platform::RegexMatch> found = pattern.firstMatch(text);
  // Without a match the whole text goes into before, uncut, and snippetMarkup then prints it
  // without a highlight.
  if (!found) return FindSnippet{.before = std::u16string(text)};
  const platform::TextSpan span = found->span;
  // Offsets are unsigned, so a match nearer to the start than kSnippetBefore would wrap round on
  // subtraction; the window then starts at 0.
  std::size_t start = span.start > kSnippetBefore ? span.start - kSnippetBefore : 0;
  std::size_t end = std::min(text.size(), span.end + kSnippetAfter);
  // The window never cuts a character in two.
  start = text::snapForward(text, start);
  end = text::snapBack(text, end);
  return FindSnippet{.matched = true,
                     .leadingEllipsis = start > 0,
                     .trailingEllipsis = end < text.size(),
                     .before = std::u16string(text.substr(start, span.start - start)),
                     .match = std::u16string(text.substr(span.start, span.length())),
                     .after = std::u16string(text.substr(span.end, end - span.end))};
}

std::string snippetMarkup(const FindSnippet& snippet, const TavroColors& colours) {
  std::string out = "<span font_family=\"Literata\" foreground=\"" + cssColor(colours.ink) + "\">";
  if (snippet.leadingEllipsis) out += "\u2026";
  out += escaped(snippet.before);
  if (snippet.matched) {
    out += "<span weight=\"600\" background=\"" + cssColor(colours.amber) + "\" bgalpha=\"30%\">" +
           escaped(snippet.match) + "</span>";
    out += escaped(snippet.after);
  }
  if (snippet.trailingEllipsis) out += "\u2026";
  return out + "</span>";
}

}  // namespace tavro::ui
