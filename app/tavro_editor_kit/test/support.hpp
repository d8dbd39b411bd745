/*
 * Builds small documents, positions, ranges and edit requests for the editor's tests, reads texts
 * and ids back out of a document, and records log messages. The ids count up from zero in the
 * order of the texts, so at("p1", 2) points into the second paragraph of a document built here.
 */
#pragma once

#include "tavro_editor_kit/editor.hpp"
#include "tavro_editor_kit/log.hpp"

#include <tavro_platform/testing/fake_clock.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tavro::editor_kit::testing {

// A document of plain paragraphs with ids "p0", "p1", ...
inline Document paragraphs(const std::vector<std::u16string>& texts) {
  std::vector<Node> nodes;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    nodes.push_back(Node::paragraph("p" + std::to_string(i), AttributedText(texts[i])));
  }
  return Document::ofNodes(std::move(nodes));
}

inline std::vector<std::u16string> textsOf(const Document& document) {
  std::vector<std::u16string> texts;
  for (const auto& node : document.nodes()) texts.push_back(node->text.text());
  return texts;
}

inline std::vector<std::string> idsOf(const Document& document) {
  std::vector<std::string> ids;
  for (const auto& node : document.nodes()) ids.push_back(node->id);
  return ids;
}

inline DocumentPosition at(std::string id, int offset) { return {std::move(id), offset}; }
inline DocumentRange range(DocumentPosition start, DocumentPosition end) { return {std::move(start), std::move(end)}; }

template <class Request, class... Args>
RequestPtr request(Args&&... args) {
  return std::make_shared<Request>(std::forward<Args>(args)...);
}

// Collects what the editor logs while it lives.
class CapturedLog {
 public:
  CapturedLog() {
    // The sink holds this object's address, so the object must stay in place until the destructor
    // puts the former sink back. Nested captures must end in reverse order, or an older sink would
    // replace a live one.
    previous_ = setLogSink([this](std::string_view message) { messages.emplace_back(message); });
  }
  ~CapturedLog() { setLogSink(std::move(previous_)); }
  std::vector<std::string> messages;

 private:
  LogSink previous_;
};

}  // namespace tavro::editor_kit::testing
