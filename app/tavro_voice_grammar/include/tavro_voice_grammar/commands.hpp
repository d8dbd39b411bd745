/*
 * Gives each spoken command its own small type and joins them in the variant Command, so code
 * finds out which one it holds by type and reads the fields from there. The types hold data only;
 * carrying a command out is left to functions such as applyCommand. A new command needs both a
 * struct and a place in the variant. A default-made Command holds NewParagraph, the first
 * alternative.
 */
#pragma once

#include <string>
#include <variant>

// The spoken commands, as values: a command with fields compares by them.
namespace tavro::voice {

// Lets one DeleteUnit serve the three kinds that CommandKind lists apart: deleteWord,
// deleteSentence and deleteParagraph.
enum class TextUnit { word, sentence, paragraph };
enum class RelativePosition { before, after };

// Defines a command without fields, so two values of one type are always equal. The operator is
// still needed, because comparing variants requires it of every alternative. The semicolon comes
// from the place of use.
#define TAVRO_VOICE_PLAIN_COMMAND(Name)           \
  struct Name {                                   \
    bool operator==(const Name&) const = default; \
  }

TAVRO_VOICE_PLAIN_COMMAND(NewParagraph);
TAVRO_VOICE_PLAIN_COMMAND(NewLine);
TAVRO_VOICE_PLAIN_COMMAND(SceneBreak);
TAVRO_VOICE_PLAIN_COMMAND(NewScene);
TAVRO_VOICE_PLAIN_COMMAND(DeleteThat);
TAVRO_VOICE_PLAIN_COMMAND(ScratchThat);
TAVRO_VOICE_PLAIN_COMMAND(SelectLastSentence);
TAVRO_VOICE_PLAIN_COMMAND(CapThat);
TAVRO_VOICE_PLAIN_COMMAND(AllCapsThat);
TAVRO_VOICE_PLAIN_COMMAND(Undo);
TAVRO_VOICE_PLAIN_COMMAND(Redo);
TAVRO_VOICE_PLAIN_COMMAND(GoToEnd);
TAVRO_VOICE_PLAIN_COMMAND(GoToStart);
TAVRO_VOICE_PLAIN_COMMAND(GoToSynopsis);
TAVRO_VOICE_PLAIN_COMMAND(GoToNotes);
TAVRO_VOICE_PLAIN_COMMAND(GoBack);
TAVRO_VOICE_PLAIN_COMMAND(ReadThatBack);
TAVRO_VOICE_PLAIN_COMMAND(AddThatToNames);
TAVRO_VOICE_PLAIN_COMMAND(Pause);
TAVRO_VOICE_PLAIN_COMMAND(WhatCanISay);
TAVRO_VOICE_PLAIN_COMMAND(ActionElement);
TAVRO_VOICE_PLAIN_COMMAND(Dialogue);
TAVRO_VOICE_PLAIN_COMMAND(Parenthetical);
TAVRO_VOICE_PLAIN_COMMAND(Transition);
TAVRO_VOICE_PLAIN_COMMAND(Accept);
TAVRO_VOICE_PLAIN_COMMAND(TryAgain);
TAVRO_VOICE_PLAIN_COMMAND(Reject);
TAVRO_VOICE_PLAIN_COMMAND(Send);
TAVRO_VOICE_PLAIN_COMMAND(Cancel);

#undef TAVRO_VOICE_PLAIN_COMMAND

// DeleteUnit{} means a word, the enumerator with value zero.
struct DeleteUnit {
  TextUnit unit;
  bool operator==(const DeleteUnit&) const = default;
};
struct DeletePhrase {
  std::u16string phrase;
  bool operator==(const DeletePhrase&) const = default;
};
// Both fields have the same type, so swapped arguments compile: the text to find comes first, the
// new text second.
struct Replace {
  std::u16string target;
  std::u16string replacement;
  bool operator==(const Replace&) const = default;
};
// text is what is put in, and anchor is the passage it goes before or after.
struct InsertRelative {
  std::u16string text;
  RelativePosition position;
  std::u16string anchor;
  bool operator==(const InsertRelative&) const = default;
};
struct Select {
  std::u16string phrase;
  bool operator==(const Select&) const = default;
};
struct CapitalisePhrase {
  std::u16string phrase;
  bool operator==(const CapitalisePhrase&) const = default;
};
struct SetTitle {
  std::u16string title;
  bool operator==(const SetTitle&) const = default;
};
struct AddToNames {
  std::u16string word;
  bool operator==(const AddToNames&) const = default;
};
struct SpeakerTag {
  std::u16string name;
  bool operator==(const SpeakerTag&) const = default;
};
struct SceneHeading {
  std::u16string text;
  bool operator==(const SceneHeading&) const = default;
};
// Built just like SpeakerTag but a type of its own, so the two never compare equal inside a
// Command, even with the same name.
struct Character {
  std::u16string name;
  bool operator==(const Character&) const = default;
};

using Command =
    std::variant<NewParagraph, NewLine, SceneBreak, NewScene, DeleteUnit, DeleteThat, ScratchThat, DeletePhrase,
                 Replace, InsertRelative, SelectLastSentence, Select, CapThat, CapitalisePhrase, AllCapsThat, Undo,
                 Redo, GoToEnd, GoToStart, GoToSynopsis, GoToNotes, GoBack, SetTitle, ReadThatBack, AddThatToNames,
                 AddToNames, Pause, WhatCanISay, SpeakerTag, SceneHeading, Character, ActionElement, Dialogue,
                 Parenthetical, Transition, Accept, TryAgain, Reject, Send, Cancel>;

}  // namespace tavro::voice
