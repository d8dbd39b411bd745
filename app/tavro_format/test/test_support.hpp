#pragma once

#include <tavro_platform/testing/temp_folder.hpp>

#include "tavro_format/document_text.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <string>
#include <vector>

// Shared by the tests of the project folder format.
namespace tavro::format::testing {

using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;
using platform::testing::waitUntilDone;

using platform::testing::TempFolder;

void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);

using Runs = std::vector<Run>;

Run plain(std::u16string text);
Run italic(std::u16string text);
Run bold(std::u16string text);
Paragraph para(std::string id, std::vector<Run> runs, ParagraphKind kind = ParagraphKind::body);
// One paragraph of one plain run.
Paragraph para(std::string id, std::u16string text, ParagraphKind kind = ParagraphKind::body);

// Readable failure output for documents.
std::string describe(const DocumentText& document);

}  // namespace tavro::format::testing
