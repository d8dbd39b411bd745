#pragma once

#include <tavro/bloc/write/overflow_entries.hpp>
#include <tavro/ui/write/pronunciation_dialogs.hpp>
#include <tavro/ui/write/write_screen.hpp>

#include <string>

namespace Gtk {
class Widget;
}

// The document-level commands of the write screen, shared by its header
// buttons and its More menu: what each one offers for the open document
// and what choosing it does.
namespace tavro::ui::write {

class WriteDocumentActions {
 public:
  // The screen's links outlive the actions; from is the screen, for sheets
  // and prompts over its window.
  WriteDocumentActions(WriteScreenLinks& links, Gtk::Widget& from) : links_(links), from_(from) {}

  bool aiOn() const;
  bool voiceOn() const;
  bloc::OverflowContext overflowContext(bool wide) const;
  // Runs the command with the menu value id.
  void run(const std::string& id);

 private:
  PronunciationLinks pronunciationLinks() const;
  void readAloud();
  void startAi(bloc::AiStart request);
  platform::Task<void> setTarget();

  WriteScreenLinks& links_;
  Gtk::Widget& from_;
};

}  // namespace tavro::ui::write
