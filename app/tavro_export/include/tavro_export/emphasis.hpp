#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tavro_export/model.hpp"

// Runs of emphasis, and their asterisk form in both directions.
namespace tavro::exporting {

// Drops empty runs and merges neighbours with the same flags.
std::vector<ExportRun> normalizeRuns(const std::vector<ExportRun>& runs);
// The same in place, for runs the caller gives up.
std::vector<ExportRun> normalizeRuns(std::vector<ExportRun>&& runs);

// Moves white space at the edges of an emphasised run out of the emphasis,
// unless the neighbour on that side carries the same emphasis.
std::vector<ExportRun> tightenRuns(const std::vector<ExportRun>& runs);

// The runs without the white space at the edges of their joined text.
std::vector<ExportRun> trimRuns(std::vector<ExportRun> runs);

// "*", "**" and "***" around emphasised text; escape maps each run's text.
std::u16string renderEmphasis(const std::vector<ExportRun>& runs,
                              const std::function<std::u16string(std::u16string_view)>& escape);

// Reads asterisk and underscore emphasis, backslash escapes, code spans and
// links (keeping their text) into runs.
// Past kMaxEmphasisDelimiters delimiters, the rest of the text's delimiters
// are read as text: each one costs a run of its own, and a text of nothing
// but "*a*a*a" would otherwise take dozens of times its size.
inline constexpr std::size_t kMaxEmphasisDelimiters = 10'000;
struct EmphasisSyntax {
  bool codeAndLinks = true;  // Markdown's; Fountain has neither
};
std::vector<ExportRun> parseEmphasis(std::u16string_view text, EmphasisSyntax syntax = {});

// The runs in a form that parseEmphasis reads back as the same runs (after
// tightenRuns): renderEmphasis's, or where its marks run into each other
// ("*a***b**") or cross ("*a **b* c**"), each run marked on its own, with
// "_" where "*" would join a neighbour's marks; when no form reads back, the
// text without emphasis, so that no mark is ever read as text. A form
// stands only where allowed says so (none is asked of the plain text).
std::u16string renderEmphasisReadingBack(const std::vector<ExportRun>& runs,
                                         const std::function<std::u16string(std::u16string_view)>& escape,
                                         EmphasisSyntax syntax,
                                         const std::function<bool(std::u16string_view)>& allowed = {});

}  // namespace tavro::exporting
