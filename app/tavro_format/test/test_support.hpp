#pragma once

#include "tavro_format/document_text.hpp"

#include <tavro_platform/testing/loop.hpp>

#include <string>
#include <vector>

// Shared by the tests of the project folder format.
namespace tavro::format::testing {

using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;
using platform::testing::waitUntilDone;

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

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
