// The book's narrator row of the plan screen over a real project: what it
// reads, the voice row of an outside narrator, and choosing with the picker.
#include "tavro/ui/inspector/narrated_by.hpp"

#include "../../bloc/recording_holders.hpp"
#include "../../generated_project.hpp"
#include "../view_test_support.hpp"

#include <tavro/data/plan_repository.hpp>

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>

namespace tavro::ui::inspector {
namespace {

using tavro::testing::awaitTask;
using testing::findInAnyWindow;

std::string rowText(Gtk::Widget& row) {
  std::vector<Gtk::Label*> labels;
  testing::collect(row, labels);
  std::string text;
  for (auto* label : labels) text += (text.empty() ? "" : " | ") + std::string(label->get_text());
  return text;
}

class NarratedByTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureGtk();
    library.create("Book", format::ProjectType::novel);
    awaitTask(notes.load());
  }
  void show(bloc::VoicesHolder* voices) {
    row = std::make_unique<NarratedBy>(NarratedByLinks{*library.session, notes, voices, nullptr, nullptr});
    window.add(*row);
    testing::settleAt(window, 500, 300);
  }
  bool showing(const std::string& key) {
    auto* widget = platform::ui::findKeyed(window, key);
    return widget && widget->get_mapped();
  }
  std::string text(const std::string& key) { return rowText(*platform::ui::findKeyed(window, key)); }
  // What a screen reader says for the control.
  std::string spoken(const std::string& key) {
    return platform::ui::findKeyed(window, key)->get_accessible()->get_name();
  }
  const format::ProjectMeta& meta() { return library.session->current()->meta; }
  void pick(const std::string& key) {
    static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "plan.narratedBy"))->clicked();
    platform::testing::runUntilIdle();
    auto* option = dynamic_cast<Gtk::RadioButton*>(findInAnyWindow(key));
    ASSERT_NE(option, nullptr) << key;
    option->clicked();
    platform::testing::waitUntil([&] { return findInAnyWindow("narrator.sheet") == nullptr; }, std::chrono::seconds(5));
    platform::testing::runUntilIdle();
  }

  tavro::testing::GeneratedLibrary library;
  data::PlanRepository plan{*library.session};
  bloc::PlanNotesCubit notes{plan, *library.session};
  Gtk::Window window;
  std::unique_ptr<NarratedBy> row;
};

TEST_F(NarratedByTest, ChoosingACharacterHidesTheVoiceRowAndOutsideBringsItBack) {
  bloc::testing::RecordingVoices voices;
  show(&voices);
  EXPECT_EQ(text("plan.narratedBy"), "Narrated by: An outside narrator");
  ASSERT_TRUE(showing("plan.narratorVoice"));
  EXPECT_EQ(text("plan.narratorVoice"), "Narrator’s voice | The system voice");
  EXPECT_EQ(spoken("plan.narratorVoice"), "Narrator’s voice: The system voice");

  const std::string mara = awaitTask(notes.createCodexEntry("character", "Mara"));
  pick("narrator." + mara);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return meta().narratedBy == mara; }, std::chrono::seconds(5)));
  EXPECT_TRUE(platform::testing::waitUntil([&] { return text("plan.narratedBy") == "Narrated by: Mara"; },
                                           std::chrono::seconds(5)));
  EXPECT_FALSE(showing("plan.narratorVoice"));

  pick("narrator.outside");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !meta().narratedBy; }, std::chrono::seconds(5)));
  EXPECT_TRUE(platform::testing::waitUntil([&] { return showing("plan.narratorVoice"); }, std::chrono::seconds(5)));
}

// The narrator's saved voice, unknown until the voices are read (as after
// a restore, the voice screens not yet visited): the row asks for them and
// names the voice once they come, as the voice screen does.
TEST_F(NarratedByTest, TheNarratorsSavedVoiceIsNamedOnceTheVoicesAreRead) {
  awaitTask(library.session->updateMeta(
      [](const format::ProjectMeta& m) {
        format::ProjectMeta changed = m;
        changed.narratorVoice = "shelf:harbour";
        return changed;
      },
      "Narrator's voice"));
  bloc::testing::RecordingVoices voices;
  show(&voices);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !voices.calls.empty(); }, std::chrono::seconds(5)))
      << "the voices never asked for";
  for (const std::string& call : voices.calls) EXPECT_EQ(call, "loadOnce") << "the voices read again each time";
  voices.names["shelf:harbour"] = "Harbour keeper";
  voices.changed();
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] { return text("plan.narratorVoice") == "Narrator’s voice | Harbour keeper"; }, std::chrono::seconds(5)))
      << text("plan.narratorVoice");
  EXPECT_EQ(spoken("plan.narratorVoice"), "Narrator’s voice: Harbour keeper");
}

// A narrator deleted from the codex reads as an outside narrator, and
// choosing one then changes nothing: the old id stays.
TEST_F(NarratedByTest, ADeletedNarratorReadsAsOutsideAndStaysUntilAnotherIsChosen) {
  awaitTask(library.session->updateMeta(
      [](const format::ProjectMeta& m) {
        format::ProjectMeta changed = m;
        changed.narratedBy = "gone";
        return changed;
      },
      "Narrated by"));
  show(nullptr);
  EXPECT_EQ(text("plan.narratedBy"), "Narrated by: An outside narrator");
  EXPECT_FALSE(showing("plan.narratorVoice")) << "no voice row without the voice features";
  pick("narrator.outside");
  EXPECT_EQ(meta().narratedBy, "gone");
}

}  // namespace
}  // namespace tavro::ui::inspector
