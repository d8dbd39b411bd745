#pragma once

#include <tavro/bloc/write/dictation_start.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/binder_repository.hpp>

#include <functional>
#include <string>

namespace Gtk {
class Widget;
}

// Dictating into a new scene or a given document from the contents and plan
// screens, over the application's editor and binder. Offered only where a
// dictation holder is provided.
namespace tavro::ui::write {

struct DictationActionLinks {
  bloc::EditorBloc& editor;
  data::BinderRepository& binder;
  bloc::DictationHolder& dictation;
  bloc::VoiceTarget& voiceTarget;
  std::function<void(const std::string& location)> go;
};

platform::Task<void> dictateNewScene(Gtk::Widget& caller, DictationActionLinks links,
                                     std::optional<std::string> afterId, std::optional<std::string> parentId);
void dictateInto(Gtk::Widget& caller, DictationActionLinks links, const std::string& docId);

}  // namespace tavro::ui::write
