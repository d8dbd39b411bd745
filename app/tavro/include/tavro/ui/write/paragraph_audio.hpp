#pragma once

#include <tavro/ui/shared/keyed_menu.hpp>
#include <tavro/ui/write/pronunciation_dialogs.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Widget;
}

// The paragraph menu's entries for the audio made ahead of the sentence at
// the caret: play it, audition its takes, or have it made now.
namespace tavro::ui::write {

struct ParagraphAudio {
  std::optional<bloc::SegmentAt> segment;
  bool making = false;  // the segment has no take and its document is being made
  std::string docId;
  std::string nodeId;
};

// Asks the prerenderer, only while audio is made ahead and the caret is in
// text; no segment otherwise.
platform::Task<ParagraphAudio> paragraphAudioAt(const PronunciationLinks& links);

// A divider, then the entries that apply; none without a segment.
std::vector<MenuEntry> paragraphAudioEntries(const ParagraphAudio& audio, const PronunciationLinks& links);

// Runs the chosen entry; false when the key is none of these entries.
platform::Task<bool> runParagraphAudio(const std::string& key, ParagraphAudio audio, Gtk::Widget& from,
                                       PronunciationLinks links);

}  // namespace tavro::ui::write
