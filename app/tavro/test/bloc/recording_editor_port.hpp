#pragma once

#include <tavro/bloc/shared/editor_document_port.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tavro::bloc::testing {

// An editor that shows openDoc, holding text nowhere else when told, and
// records what it is asked.
class RecordingEditorPort final : public EditorDocumentPort {
 public:
  platform::Task<void> flush() override {
    ++flushes;
    co_return;
  }
  std::optional<std::string> openDocId() const override { return openDoc; }
  void reload(const std::string& docId) override { reloads.push_back(docId); }
  bool holdsTextOnlyHere() const override { return textOnlyHere; }

  std::optional<std::string> openDoc;
  bool textOnlyHere = false;
  int flushes = 0;
  std::vector<std::string> reloads;
};

}  // namespace tavro::bloc::testing
