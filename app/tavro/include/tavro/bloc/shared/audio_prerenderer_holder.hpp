#pragma once

#include <tavro/editor/editor_ops.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The background maker of read-aloud audio as the write and contents
// screens use it. It comes with the speech services; these screens code
// against this interface, and none is provided until then.
namespace tavro::bloc {

// A sentence-sized piece of prepared audio, located in a document.
struct SegmentAt {
  std::string nodeId;
  std::size_t start = 0;
  std::size_t end = 0;
  std::optional<std::string> speaker;
  std::string voice;
  std::string storeKey;
  int takes = 0;
  std::u16string text;

  bool operator==(const SegmentAt&) const = default;
};

// A stretch of text whose audio is stored; parity alternates the tint.
struct RenderedSpan {
  std::string nodeId;
  std::size_t start = 0;
  std::size_t end = 0;
  int parity = 0;

  bool operator==(const RenderedSpan&) const = default;
};

class AudioPrerendererHolder {
 public:
  virtual ~AudioPrerendererHolder() = default;

  virtual bool isMaking(const std::string& docId) const = 0;
  // Puts the documents at the front of the queue; answers how many were given.
  virtual std::size_t renderNow(std::vector<std::string> docIds, std::optional<std::string> fromNodeId) = 0;
  virtual std::vector<RenderedSpan> renderedSpans(const editor::EditorOps& ops, const std::string& docId) const = 0;
  // Names each document whose rendered stretches may have changed since
  // they were last asked for.
  virtual platform::Stream<std::string> refreshed() const = 0;
  virtual platform::Task<std::optional<SegmentAt>> segmentAt(std::shared_ptr<editor::EditorOps> ops, std::string nodeId,
                                                             std::size_t offset, std::string docId) = 0;
  // Waits (at most 180 s) until the segment there has a take.
  virtual platform::Task<std::optional<SegmentAt>> whenMade(std::shared_ptr<editor::EditorOps> ops, std::string nodeId,
                                                            std::size_t offset, std::string docId) = 0;
  virtual void play(const SegmentAt& segment) = 0;
  // Pauses background making for a foreground use; counted.
  virtual void hold() = 0;
  virtual void release() = 0;
  // Whether the built-in voices' model files were found at start-up.
  virtual bool builtinVoicesHere() const = 0;
};

}  // namespace tavro::bloc
