/*
 * Adapts an EditorBloc, held by reference and so required to outlive the port, to what a review
 * asks of an editor.
 */
#pragma once

#include "tavro/bloc/changeset_review_cubit.hpp"
#include "tavro/bloc/editor_bloc.hpp"
#include "tavro/bloc/editor_events.hpp"

// The review's view of the editor state holder.
namespace tavro::bloc {

class EditorReviewPort : public ReviewEditorPort {
 public:
  explicit EditorReviewPort(EditorBloc& editor) : editor_(editor) {}

  Task<void> flush() override { return editor_.flushNow(); }
  std::optional<std::string> openDocId() const override { return editor_.state().docId; }
  void reload(const std::string& docId) override {
    // Reopening any other document would switch the editor away from the current one.
    if (editor_.state().docId == docId) editor_.add(EditorOpenRequested(docId));
  }

 private:
  EditorBloc& editor_;
};

}  // namespace tavro::bloc
