#pragma once

#include "tavro/ai/editor_ai_port.hpp"

#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro_platform/async/clock.hpp>

// The AI request's editor port over the editor's state holder.
namespace tavro::ai {

class EditorBlocAiPort final : public EditorAiPort {
 public:
  // How long opening a document for an accepted suggestion may take.
  static constexpr platform::Duration kOpenWait = std::chrono::seconds(15);

  explicit EditorBlocAiPort(bloc::EditorBloc& editor, platform::Clock& clock = platform::systemClock())
      : editor_(editor), clock_(clock) {}

  std::optional<std::string> openDocId() const override;
  std::optional<std::pair<std::string, std::string>> caretParagraph() const override;
  platform::Task<void> flush() override;
  platform::Task<void> open(std::string docId) override;
  platform::Task<AcceptOutcome> accept(std::string docId, std::string expected, bool force, bool mark,
                                       std::string paraId, std::string text) override;
  platform::Task<bool> insertAtCaret(std::string docId, bool mark, std::string text) override;

 private:
  bool showsReady(const std::string& docId) const;

  bloc::EditorBloc& editor_;
  platform::Clock& clock_;
};

}  // namespace tavro::ai
