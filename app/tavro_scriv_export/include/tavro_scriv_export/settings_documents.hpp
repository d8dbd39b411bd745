#pragma once

#include <string>

// The two fixed documents of an exported package: the style sheet that names
// the styles the exported RTF uses, and the stage-play script format.
namespace tavro::scriv_export {

// "Files/styles.xml", the same bytes in every package.
const std::string& stylesDocument();
// "Settings/scriptformat.xml" of stage-play packages.
const std::string& stagePlayScriptFormatDocument();

}  // namespace tavro::scriv_export
