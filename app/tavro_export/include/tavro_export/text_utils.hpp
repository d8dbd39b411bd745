#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "tavro_export/model.hpp"

// Small text helpers that several writers and readers share.
namespace tavro::exporting {

// The trimmed text in parentheses, unless it already is.
std::u16string wrapParens(std::u16string_view text);

// How a script element reads on the page: names and headings in upper case,
// parentheticals in parentheses.
std::u16string displayScriptText(const ScriptBlock& block);
// The same with the element's emphasis.
std::vector<ExportRun> displayScriptRuns(const ScriptBlock& block);

// Removes the characters XML 1.0 forbids (tab, line feed and carriage return stay).
std::u16string stripInvalidXml(std::u16string_view text);
// Strips, then escapes &, <, > and the double quote; as UTF-8.
std::string xmlEscape(std::u16string_view text);

// "2026-03-05T09:07:03Z".
std::string isoSeconds(std::chrono::system_clock::time_point time);

std::int64_t manuscriptWordCount(const ExportManuscript& manuscript);
// "about 1,200 words".
std::u16string approximateWordCount(const ExportManuscript& manuscript);

// "\r\n" and "\r" become "\n".
std::u16string normalizeNewlines(std::u16string_view text);

// A trimmed line that stands for a scene break: "⁂", "#", or three or more
// asterisks, hyphens, underscores or tildes with optional spaces between.
bool isSceneBreakLine(std::u16string_view line);

// ECMAScript white space trimmed from both ends, or one end.
std::u16string trim(std::u16string_view text);
// The same as a view into text.
std::u16string_view trimmedView(std::u16string_view text);
std::u16string trimRight(std::u16string_view text);
std::u16string trimLeft(std::u16string_view text);

// Splits at every occurrence of the separator; keeps empty parts.
std::vector<std::u16string> split(std::u16string_view text, std::u16string_view separator);
std::u16string join(const std::vector<std::u16string>& parts, std::u16string_view separator);
std::u16string replaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to);

}  // namespace tavro::exporting
