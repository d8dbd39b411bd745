#pragma once

#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <optional>
#include <string>

// Dictating into a new scene or into a given document, from the contents
// and plan screens: the document is opened in the write screen with voice
// mode on and dictation started.
namespace tavro::bloc {

struct DictationStartLinks {
  std::function<platform::Task<void>()> flush;  // saves the open document
  // Makes a document after that node, else at the end of that folder;
  // gives its id.
  std::function<platform::Task<std::string>(std::optional<std::string> afterId, std::optional<std::string> parentId)>
      create;
  std::function<void(const std::string& docId)> open;
  DictationHolder& dictation;
  VoiceTarget& voiceTarget;
  std::function<bool()> stillShown;  // whether the calling view is on screen
  std::function<void(const std::string& location)> go;
};

// Saves the open document first; the new one takes its title from the
// first words dictated into it.
platform::Task<void> dictateNewScene(DictationStartLinks links, std::optional<std::string> afterId,
                                     std::optional<std::string> parentId);
// Nothing is saved or made first.
void dictateInto(const DictationStartLinks& links, const std::string& docId);

}  // namespace tavro::bloc
