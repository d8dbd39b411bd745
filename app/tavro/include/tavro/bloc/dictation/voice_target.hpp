#pragma once

#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/editor/editor_ops.hpp>
#include <tavro_platform/async/task.hpp>

#include <memory>
#include <optional>
#include <string>

// Everything dictation changes outside the flat text of the editor: reading
// aloud, script elements, speaker tags, names and characters, titles, new
// scenes, undo and redo, and the synopsis and notes of the open document.
namespace tavro::bloc {

class DictationVoiceTarget : public VoiceTarget {
 public:
  // The editor's text operations while its document is ready, else none.
  virtual std::shared_ptr<editor::EditorOps> ops() const = 0;
  // Speaks a text that is not blank and ends when the speech has.
  virtual platform::Task<void> speak(std::string text) = 0;
  // A project is open and it is a screenplay or a stage play.
  virtual bool isScript() const = 0;
  // The codex entry of that name tagged as the speaker at the caret; its
  // id, or none when no entry has the name.
  virtual platform::Task<std::optional<std::string>> tagSpeaker(std::string name) = 0;
  virtual platform::Task<void> addToNames(std::string word) = 0;
  virtual platform::Task<void> addCharacter(std::string name) = 0;
  virtual platform::Task<void> setTitle(std::string title) = 0;
  virtual platform::Task<void> newScene() = 0;
  virtual void undo() = 0;
  virtual void redo() = 0;
  virtual platform::Task<void> appendToNotes(std::string text) = 0;
  virtual platform::Task<void> appendToSynopsis(std::string text) = 0;
  // Dictation put this text into the editor.
  virtual void onTextInserted(const std::string& text) = 0;
  virtual void openCheatSheet() = 0;
};

}  // namespace tavro::bloc
