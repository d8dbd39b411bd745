#pragma once

#include <tavro_platform/testing/temp_folder.hpp>

#include "tavro_format/document_text.hpp"
#include "tavro_format/memory_backend.hpp"

#include <tavro_platform/async/worker.hpp>

#include <tavro_platform/testing/loop.hpp>

#include <functional>
#include <future>
#include <memory>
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
// What survives a Markdown or Fountain file: formatted white space at a
// run's edge is written outside its markers, and a scene break carries no
// text. A line break is such white space in Fountain, where it stays a
// character, and not in Markdown, which writes it as a tag.
Paragraph expectedAfterMarkedRoundTrip(const Paragraph& paragraph, bool lineBreakIsSpace);

// A memory backend whose long work (compute) runs on a worker of its own,
// which a test can hold: work that waits on it then stays undone while the
// loop runs, where work done on the loop itself would be finished.
class HeldComputeBackend : public MemoryBackend {
 public:
  HeldComputeBackend();
  ~HeldComputeBackend() override;
  Task<void> compute(std::function<void()> job) override;
  // Jobs queue behind the hold until release().
  void hold();
  void release();

 private:
  std::shared_ptr<platform::Worker> worker_;
  std::promise<void> gate_;
  std::optional<Task<void>> holding_;
};

// Readable failure output for documents.
std::string describe(const DocumentText& document);

}  // namespace tavro::format::testing
