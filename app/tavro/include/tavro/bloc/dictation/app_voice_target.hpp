#pragma once

#include "tavro/bloc/dictation/voice_target.hpp"

#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro/data/names_repository.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/services/tts_service.hpp>

#include <functional>
#include <optional>
#include <string>

// What dictation changes outside the editor's text, done on the open
// project through the editor's state holder and the repositories. Lives as
// long as the application's root state.
namespace tavro::bloc {

struct AppVoiceTargetLinks {
  EditorBloc& editor;
  data::ProjectSession& project;
  data::BinderRepository& binder;
  data::PlanRepository& plan;
  data::NamesRepository& names;
  // The application's voice behind the speech gate, made on first use.
  std::function<services::TtsService&()> tts;
  std::function<double()> readAloudRate;
  std::function<void()> openCheatSheet;
};

class AppVoiceTarget final : public DictationVoiceTarget {
 public:
  explicit AppVoiceTarget(AppVoiceTargetLinks links) : links_(std::move(links)) {}

  std::shared_ptr<editor::EditorOps> ops() const override;
  platform::Task<void> speak(std::string text) override;
  bool isScript() const override;
  platform::Task<std::optional<std::string>> tagSpeaker(std::string name) override;
  platform::Task<void> addToNames(std::string word) override;
  platform::Task<void> addCharacter(std::string name) override;
  // Renames a binder document or a plan note; other documents keep theirs.
  platform::Task<void> setTitle(std::string title) override;
  // After the open binder document, else in the draft's last folder (or the
  // draft itself); saved first, opened after.
  platform::Task<void> newScene() override;
  void undo() override;
  void redo() override;
  // Both only for an open binder document.
  platform::Task<void> appendToNotes(std::string text) override;
  platform::Task<void> appendToSynopsis(std::string text) override;
  // The first text dictated into the awaited document titles it.
  void onTextInserted(const std::string& text) override;
  void openCheatSheet() override;
  // Not waited for.
  void readAloud(const std::string& text) override;
  void awaitTitleFor(std::string docId) override { pendingTitleDocId = std::move(docId); }

  // A new document that takes its title from the first words dictated into it.
  std::optional<std::string> pendingTitleDocId;

 private:
  std::optional<std::string> openDocId() const { return links_.editor.openDocId(); }
  // The open document when it is a binder document.
  std::optional<std::string> openBinderDocId() const;

  AppVoiceTargetLinks links_;
};

}  // namespace tavro::bloc
