#pragma once

#include "tavro_format/document_text.hpp"
#include "tavro_format/project_meta.hpp"
#include "tavro_scriv/package.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Small text helpers the import uses on converted documents.
namespace tavro::scriv {

// The document with Scrivener's placeholder tags (<$title>, <$surname>…)
// filled in where their value is known, and the tags it had to leave as
// written, each once, in the order met.
std::pair<format::DocumentText, std::vector<std::u16string>> fillScrivenerTags(const format::DocumentText& document,
                                                                               const std::string& author,
                                                                               const std::string& title);

// The first line with text, cut to about 60 characters at a word break.
std::optional<std::u16string> firstLineTitle(const format::DocumentText& document);

// The kind of project a Scrivener project becomes, from its template, its
// script-mode items and its script format.
format::ProjectType scrivProjectType(const std::optional<ScrivTemplateInfo>& templateInfo, bool hasScriptItem,
                                     const std::optional<std::string>& scriptFormatName);

// The labels of a character or setting sheet: lines such as "Age:".
std::vector<std::u16string> sheetFields(const format::DocumentText& document);

}  // namespace tavro::scriv
