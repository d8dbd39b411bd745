// The paragraph menu of the running write screen and the two pronunciation
// dialogs it leads to: a right click inside a selected word keeps it, "Say
// it as" stores a spoken mark there and "Pronounce as" "Everywhere" writes
// the project's pronunciations.
#include "write_tab_fixture.hpp"

#include "../../bloc/recording_holders.hpp"
#include "../../bloc/speech_rig.hpp"

#include <tavro/bloc/write/pronunciation_edits.hpp>
#include <tavro/editor/spoken_marks.hpp>
#include <tavro/ui/safe_text_field.hpp>
#include <tavro/ui/speech/engine_picker.hpp>
#include <tavro/ui/write/pronunciation_dialogs.hpp>

#include <nlohmann/json.hpp>

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <fstream>

namespace tavro::app {
namespace {

class WritePronunciation : public WriteTab {
 protected:
  // Types the text and selects the characters [from, to) of it.
  static void typeAndSelect(editor_kit::view::DocumentView& view, const std::string& text, int from, int to) {
    // At once, as an input method commits a whole word of any script.
    g_signal_emit_by_name(view.inputMethod(), "commit", text.c_str());
    auto buffer = view.textView().get_buffer();
    buffer->select_range(buffer->get_iter_at_offset(from), buffer->get_iter_at_offset(to));
    platform::testing::runUntilIdle();
  }

  static void fill(const std::string& key, const std::string& text) {
    for (Gtk::Widget* at = findInAnyWindow(key); at; at = at->get_parent()) {
      if (auto* field = dynamic_cast<ui::SafeTextField*>(at)) {
        field->setText(text);
        return;
      }
    }
    FAIL() << "no field " << key;
  }

  static bool selected(Gtk::TextView& text, int from, int to) {
    Gtk::TextIter start;
    Gtk::TextIter end;
    return text.get_buffer()->get_selection_bounds(start, end) && start.get_offset() == from && end.get_offset() == to;
  }
};

TEST_F(WritePronunciation, ARightClickInASelectedWordKeepsItAndSayItAsMarksIt) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  typeAndSelect(view, "Julio went home.", 0, 5);
  rightClickAt(view.textView(), 2);
  EXPECT_TRUE(selected(view.textView(), 0, 5)) << "the selection stays";
  EXPECT_EQ(menuLabel("write.ctx.sayAs"), "Say it as…");
  EXPECT_EQ(menuLabel("write.ctx.pronounceAs"), "Pronounce as…");
  chooseItem("write.ctx.sayAs");
  waitFor("sayAs.field");
  click("sayAs.sound.laugh");
  fill("sayAs.field", "Hoolio");
  click("sayAs.sound.sigh");
  click("sayAs.save");
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        const auto target = editor::SpokenOps(*state.editor().state().ops).spokenTarget();
        return target && target->say == u"Hoolio [sigh]";
      },
      kLimit));

  // Outside the selection, the caret moves to the click first.
  rightClickAt(view.textView(), 8);
  EXPECT_FALSE(selected(view.textView(), 0, 5));
  EXPECT_EQ(menuLabel("write.ctx.pronounceAs"), "(no write.ctx.pronounceAs)");
  closeMenuOf("write.ctx.sayAs");
}

TEST_F(WritePronunciation, PronounceAsEverywhereWritesTheSortedPronunciations) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  typeAndSelect(view, "Zara met Aelith.", 9, 15);
  const std::string file = state.services().session->current()->summary.path + "/meta/pronunciations.json";
  const auto stored = [&] {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  };
  const auto pronounce = [&](int offset, const std::string& say) {
    rightClickAt(view.textView(), offset);
    chooseItem("write.ctx.pronounceAs");
    waitFor("pronounceAs.field");
    fill("pronounceAs.field", say);
    const auto before = stored();
    click("pronounceAs.everywhere");
    ASSERT_TRUE(platform::testing::waitUntil([&] { return stored() != before; }, kLimit));
    EXPECT_TRUE(platform::testing::waitUntil([&] { return shows("pronounceAs.added"); }, kLimit));
  };
  pronounce(10, "Ay-lith");
  EXPECT_EQ(state.messenger().showing(), "Every “Aelith” in this book is read as “Ay-lith”.");
  auto buffer = view.textView().get_buffer();
  buffer->select_range(buffer->get_iter_at_offset(0), buffer->get_iter_at_offset(4));
  platform::testing::runUntilIdle();
  pronounce(1, "Zah-ra");
  EXPECT_EQ(stored(), nlohmann::json::parse(R"({"entries": [{"word": "Aelith", "say": "Ay-lith"},
                                                  {"word": "Zara", "say": "Zah-ra"}]})"));
}

// "Hear it" speaks what the field holds now; after a change the document's
// audio is made again from the changed paragraph, and the author is told
// while it is made and once it is ready, with a way to play it. A wait that
// gives up takes the notice away and says nothing more.
TEST_F(WritePronunciation, HearItSpeaksTheFieldAndTheNewAudioIsAnnouncedOnceItIsMade) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  typeAndSelect(view, "Julio went home.", 0, 5);
  bloc::testing::RecordingReadAloud reader;
  bloc::testing::RecordingPrerenderer prerenderer;
  prerenderer.made.emplace();
  ui::write::PronunciationLinks links{state.editor(), *state.services().session, state.messenger(), &prerenderer};
  links.readAloud = &reader;
  links.settings = &state.settings();
  const std::string docId = *state.editor().state().docId;
  const std::string node = state.editor().state().ops->document().nodeAt(0).id;

  platform::detach(ui::write::showPronounceAs(view.textView(), links));
  waitFor("pronounceAs.field");
  fill("pronounceAs.field", "Hoolio");
  click("pronounceAs.hear");
  EXPECT_EQ(reader.calls, (std::vector<std::string>{"say Hoolio"}));
  click("pronounceAs.here");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shows("sayAs.making"); }, kLimit));
  EXPECT_EQ(state.messenger().showing(), "Making the new audio…");
  EXPECT_EQ(prerenderer.calls,
            (std::vector<std::string>{"renderNow " + docId + " " + node, "whenMade " + docId + " " + node + " 0"}));
  bloc::SegmentAt segment{node, 0, 16, std::nullopt, "v1", "take-key", 1, u"Julio went home."};
  prerenderer.made->complete(segment);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shows("sayAs.ready"); }, kLimit));
  EXPECT_EQ(state.messenger().showing(), "The new audio is ready.");
  click("sayAs.play");
  EXPECT_EQ(prerenderer.calls.back(), "play take-key");

  // Say it as, and a wait that gives up.
  prerenderer.made.emplace();
  prerenderer.calls.clear();
  platform::detach(ui::write::showSayItAs(view.textView(), links));
  waitFor("sayAs.field");
  fill("sayAs.field", "Hoo-lee-oh");
  click("sayAs.hear");
  EXPECT_EQ(reader.calls.back(), "say Hoo-lee-oh");
  click("sayAs.save");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shows("sayAs.making"); }, kLimit));
  prerenderer.made->complete(std::nullopt);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("sayAs.making"); }, kLimit));
  EXPECT_EQ(state.messenger().showing(), "");

  // Everywhere in the book: its own notice stays, the making one waits
  // behind it, and goes with the wait.
  prerenderer.made.emplace();
  prerenderer.calls.clear();
  platform::detach(ui::write::showPronounceAs(view.textView(), links));
  waitFor("pronounceAs.field");
  fill("pronounceAs.field", "Hoolio");
  click("pronounceAs.everywhere");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return prerenderer.calls.size() == 2; }, kLimit));
  const std::string added = "Every \u201CJulio\u201D in this book is read as \u201CHoolio\u201D.";
  EXPECT_EQ(state.messenger().showing(), added);
  prerenderer.made->complete(std::nullopt);
  platform::testing::runUntilIdle();
  EXPECT_EQ(state.messenger().showing(), added);
  state.messenger().clear();

  // Audio not made ahead: nothing is being made, so nothing is said.
  services::AppSettings settings = state.settings().state();
  settings.prerenderAudio = false;
  services::testing::await(state.settings().update(settings));
  prerenderer.made.emplace();
  prerenderer.calls.clear();
  // The book-wide entry took the mark's place: the word is selected again.
  auto buffer = view.textView().get_buffer();
  buffer->select_range(buffer->get_iter_at_offset(0), buffer->get_iter_at_offset(5));
  platform::testing::runUntilIdle();
  platform::detach(ui::write::showSayItAs(view.textView(), links));
  waitFor("sayAs.field");
  fill("sayAs.field", "Hoolio");
  click("sayAs.save");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !prerenderer.calls.empty(); }, kLimit));
  platform::testing::runUntilIdle();
  EXPECT_FALSE(shows("sayAs.making"));
  EXPECT_EQ(prerenderer.calls.size(), 1u) << "nothing waits for audio that is not being made";
  prerenderer.made->complete(std::nullopt);
}

// "Read by" offers the engines here that read, one of each kind, and the
// one chosen goes with the spoken mark by its kind; with one engine only
// there is nothing to choose.
TEST_F(WritePronunciation, ReadByOffersTheReadingEnginesHereAndTheChoiceGoesWithTheMark) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  typeAndSelect(view, "Julio went home.", 0, 5);
  bloc::testing::SpeechRig rig;
  const bloc::SpeechSources sources = rig.sources();
  ui::write::PronunciationLinks links{state.editor(), *state.services().session, state.messenger()};
  links.speech = &sources;
  const auto offered = [&] {
    std::vector<std::string> ids;
    for (const auto& engine : bloc::sayAsEngines(bloc::speechHere(sources).engines)) ids.push_back(engine.id);
    return ids;
  };

  ASSERT_LT(offered().size(), 2u) << "a rig with nothing installed offers no choice";
  platform::detach(ui::write::showSayItAs(view.textView(), links));
  waitFor("sayAs.field");
  EXPECT_FALSE(shows("sayAs.engine"));
  click("sayAs.cancel");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("sayAs.dialog"); }, kLimit));

  // Two talker packs of one kind, and the device voices of another.
  rig.installTalker(audio::VoicePack::light);
  rig.installTalker(audio::VoicePack::natural);
  for (const auto* file : {&rig.files.backbone, &rig.files.speakerEncoder, &rig.files.decoder8})
    rig.writePackFile(*file);
  const std::vector<std::string> engines = offered();
  ASSERT_EQ(engines.size(), 2u);
  auto buffer = view.textView().get_buffer();
  buffer->select_range(buffer->get_iter_at_offset(0), buffer->get_iter_at_offset(5));
  platform::testing::runUntilIdle();
  platform::detach(ui::write::showSayItAs(view.textView(), links));
  waitFor("sayAs.engine");
  auto* picker = dynamic_cast<ui::speech::EnginePicker*>(findInAnyWindow("sayAs.engine"));
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->options().label, "Read by");
  EXPECT_EQ(picker->options().chosen, std::nullopt);
  EXPECT_EQ(picker->options().unsetLabel, "As the words around it");
  std::vector<std::string> choices;
  for (const auto& engine : picker->options().choices) choices.push_back(engine.id);
  EXPECT_EQ(choices, engines);
  picker->options().onChanged(engines[1]);
  EXPECT_EQ(picker->options().chosen, engines[1]) << "the picker shows the engine chosen";
  click("sayAs.save");
  const std::string kind = bloc::sayAsEngineId(picker->options().choices[1]);
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] {
        const auto target = editor::SpokenOps(*state.editor().state().ops).spokenTarget();
        return target && target->style.engine == kind;
      },
      kLimit));
}

// On this desktop the touch edit toolbar is a row of buttons over the
// selection that a long press opens.
TEST_F(WritePronunciation, ALongPressOpensTheEditToolbarAndMoreOpensTheMenuForTheSelection) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  const auto longPress = [&] { openEditToolbar(view); };
  g_signal_emit_by_name(view.inputMethod(), "commit", "Julio went home.");
  platform::testing::runUntilIdle();
  longPress();
  EXPECT_TRUE(shows("write.toolbar.paste"));
  EXPECT_TRUE(shows("write.toolbar.selectAll"));
  EXPECT_FALSE(shows("write.toolbar.cut")) << "nothing selected to cut";
  EXPECT_FALSE(shows("write.toolbar.more"));
  click("write.toolbar.selectAll");
  EXPECT_TRUE(selected(view.textView(), 0, 16)) << "Select all leaves the toolbar up";
  EXPECT_TRUE(shows("write.toolbar.paste"));
  closeEditToolbar();

  auto buffer = view.textView().get_buffer();
  buffer->select_range(buffer->get_iter_at_offset(0), buffer->get_iter_at_offset(5));
  platform::testing::runUntilIdle();
  longPress();
  EXPECT_TRUE(shows("write.toolbar.cut"));
  EXPECT_TRUE(shows("write.toolbar.copy"));
  click("write.toolbar.more");
  EXPECT_EQ(menuLabel("write.ctx.pronounceAs"), "Pronounce as…");
  EXPECT_TRUE(selected(view.textView(), 0, 5)) << "the selection stays";
  closeMenuOf("write.ctx.pronounceAs");
}

// Devanagari vowel signs are combining marks: the word is still one word.
TEST_F(WritePronunciation, AHindiWordCanBePronounced) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  typeAndSelect(view, "नमस्ते", 0, 6);
  rightClickAt(view.textView(), 1);
  EXPECT_EQ(menuLabel("write.ctx.pronounceAs"), "Pronounce as…");
  closeMenuOf("write.ctx.pronounceAs");
}

}  // namespace
}  // namespace tavro::app
