/*
 * Builds test paragraphs, reads and writes whole files, and models what a marked-up file keeps of
 * a paragraph. It also implements a compute backend that a test can block: hold() occupies the
 * backend's worker with a job waiting on a promise, later compute jobs queue behind it, and
 * release() fulfils the promise and waits for that job to end.
 */
#include "test_support.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavro::format::testing {

void writeFile(const std::string& path, const std::string& content) {
  // An output stream does not create missing folders, so they are made first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path) {
  // Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

Run plain(std::u16string text) { return Run{std::move(text)}; }
Run italic(std::u16string text) { return Run{std::move(text), true, false}; }
Run bold(std::u16string text) { return Run{std::move(text), false, true}; }

Paragraph para(std::string id, std::vector<Run> runs, ParagraphKind kind) {
  return Paragraph(std::move(id), std::move(runs), kind);
}

Paragraph para(std::string id, std::u16string text, ParagraphKind kind) {
  return Paragraph(std::move(id), {Run{std::move(text)}}, kind);
}

std::string describe(const DocumentText& document) {
  std::string text;
  for (const Paragraph& paragraph : document.paragraphs()) text += toString(paragraph) + "\n";
  return text;
}

HeldComputeBackend::HeldComputeBackend() : worker_(std::make_shared<platform::Worker>("held-compute")) {}

HeldComputeBackend::~HeldComputeBackend() {
  // A hold still in place would leave the worker waiting on the gate, so it is lifted before the
  // members go.
  if (holding_) release();
}

Task<void> HeldComputeBackend::compute(std::function<void()> job) {
  Task<void> running = worker_->run([job = std::move(job)](const platform::CancellationToken&) { job(); });
  co_await running;
}

void HeldComputeBackend::hold() {
  // A promise can be fulfilled only once, so each hold needs a fresh one.
  gate_ = std::promise<void>();
  holding_ = worker_->run([gate = gate_.get_future().share()](const platform::CancellationToken&) { gate.wait(); });
}

void HeldComputeBackend::release() {
  // Needs a hold() before it. The gate opens first, since waiting for the holding job earlier
  // would never end.
  gate_.set_value();
  waitUntilDone(*holding_);
  holding_.reset();
}

Paragraph expectedAfterMarkedRoundTrip(const Paragraph& paragraph, bool lineBreakIsSpace) {
  if (paragraph.kind() == ParagraphKind::sceneBreak) return paragraph.withRuns({});
  const auto isEdgeSpace = [lineBreakIsSpace](char16_t c) {
    if (c == u'\u2028') return lineBreakIsSpace;
    return c != u'\u0085' &&
           ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
            c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF);
  };
  Runs runs;
  for (const Run& run : paragraph.runs()) {
    std::size_t start = 0, end = run.text.size();
    while (start < end && isEdgeSpace(run.text[start])) ++start;
    while (end > start && isEdgeSpace(run.text[end - 1])) --end;
    // A run of nothing but white space loses its formatting: italic "  " comes back plain.
    if (start == end) {
      runs.push_back(plain(run.text));
      continue;
    }
    // An italic " go " becomes plain " ", italic "go", plain " ".
    runs.push_back(plain(run.text.substr(0, start)));
    runs.push_back(run.withText(run.text.substr(start, end - start)));
    runs.push_back(plain(run.text.substr(end)));
  }
  return paragraph.withRuns(runs);
}

}  // namespace tavro::format::testing
