/*
 * Holds the fixed strings of the DOCX format as compile-time constants: XML namespaces,
 * relationship types and paragraph style ids. Script element kinds map to their style ids through
 * a table indexed by the enum's value.
 */
#pragma once

#include "tavro_export/model.hpp"

#include <iterator>

// Names that the DOCX writer writes and the reader recognises.
namespace tavro::exporting::docx {

inline constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Qualifies attributes such as r:id inside a part; the .rels files themselves use a different,
// package-level namespace.
inline constexpr const char* kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kOfficeDocumentRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Core properties belong to the package conventions, hence a different base path from the other
// relationship types.
inline constexpr const char* kCorePropertiesRel =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr const char* kStylesRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* kHeaderRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";

// Zero-based: index 2 gives "Heading3", and an index above 5 reads past the end.
inline constexpr const char* kHeadingStyles[] = {"Heading1", "Heading2", "Heading3",
                                                 "Heading4", "Heading5", "Heading6"};
inline constexpr const char* kSceneBreakStyle = "TavroSceneBreak";
inline constexpr const char* kTitleStyle = "TavroTitle";
inline constexpr const char* kBylineStyle = "TavroByline";
inline constexpr const char* kWordCountStyle = "TavroWordCount";

// In the order of ScriptElementKind.
inline constexpr const char* kScriptStyles[] = {"TavroSceneHeading", "TavroAction",        "TavroCharacter",
                                                "TavroDialogue",     "TavroParenthetical", "TavroTransition",
                                                "TavroShot",         "TavroActHeading"};
// Checks the number of entries only: two swapped styles would still compile.
static_assert(std::size(kScriptStyles) == kScriptElementKindCount, "a style for every script element");

// No range check: kind must be a real enumerator. Value 2 gives "TavroCharacter".
inline const char* scriptStyleId(ScriptElementKind kind) { return kScriptStyles[static_cast<int>(kind)]; }

}  // namespace tavro::exporting::docx
