#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Gtk {
class Box;
class Label;
class TextView;
class Widget;
}  // namespace Gtk

// Pieces the voice screen and "My voices" share: small muted notes, error
// lines, numbered steps and the row of a voice that can be played and chosen.
namespace tavro::ui::speech {

// Small muted text; no key when empty.
Gtk::Label* voiceNote(const std::string& text, const std::string& key = "");
Gtk::Label* errorNote(const std::string& text, const std::string& key);
// The number in a small round badge followed by the text.
Gtk::Widget* voiceStep(int number, const std::string& text);
// Fills the box with the label, the framed field and its help below.
void makeFieldBlock(Gtk::Box& block, Gtk::TextView& field, const std::string& label, const std::string& help,
                    int lines);
// Removes (and so frees) every child the box manages.
void clearBox(Gtk::Box& box);

struct CandidateRowLook {
  std::string key;  // the row's; its play button adds ".play"
  std::string title;
  std::string subtitle;  // at most two lines; none when empty
  bool onStage = false;  // selected, bold, "On stage" at its end
  bool playing = false;  // the play button shows Stop
  std::string icon;      // a leading icon instead of the play button
  std::function<void()> onPlay;
  std::function<void()> onTap;
};

Gtk::Widget* voiceCandidateRow(CandidateRowLook look);

}  // namespace tavro::ui::speech
