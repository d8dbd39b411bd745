/*
 * Passes each port call to one EditorBloc, so a WriterTurn that calls hold and giveBack through
 * the base class reaches the editor's own handling of taken documents.
 */
#pragma once

#include "tavro/bloc/shared/editor_document_port.hpp"
#include "tavro/bloc/write/editor_bloc.hpp"
#include "tavro/bloc/write/editor_events.hpp"

// The editor document port over the editor's state holder.
namespace tavro::bloc {

class EditorBlocDocumentPort : public EditorDocumentPort {
 public:
  explicit EditorBlocDocumentPort(EditorBloc& editor) : editor_(editor) {}

  platform::Task<void> flush() override { return editor_.flushNow(); }
  std::optional<std::string> openDocId() const override { return editor_.openDocId(); }
  void reload(const std::string& docId) override {
    // Another id is ignored, as opening it would switch the editor away from the document shown.
    if (editor_.openDocId() == docId) editor_.add(EditorOpenRequested(docId, false, std::nullopt, 0.0));
  }
  bool holdsTextOnlyHere() const override { return editor_.textOnlyHere(); }

 protected:
  // Replaces the base's default, which only flushes and ignores the set.
  platform::Task<void> hold(const DocumentSet& documents) override { return editor_.holdForWriter(documents); }
  void giveBack(const DocumentSet& documents, const DocumentSet& written) override {
    editor_.giveBack(documents, written);
  }

 private:
  // Not owned: the editor must outlive this port.
  EditorBloc& editor_;
};

}  // namespace tavro::bloc
