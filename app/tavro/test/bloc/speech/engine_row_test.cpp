#include <tavro/bloc/speech/engine_row.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using audio::EngineInfo;
using audio::EngineState;

EngineInfo row(const std::string& id, EngineState state) {
  EngineInfo info;
  info.id = id;
  info.label = "Some engine";
  info.model = "Model X";
  info.state = state;
  return info;
}

EngineInfo packRow(const std::string& id, audio::VoicePack pack, EngineState state) {
  EngineInfo info = row(id, state);
  info.pack = pack;
  return info;
}

EngineInfo dictationRow(EngineState state) {
  EngineInfo info = row("moonshine-small", state);
  info.dictationModel = audio::DictationModelInfo{"small", "Moonshine Small", 400};
  return info;
}

VoiceModelsState modelsWith(ModelStatus status, std::optional<std::string> error = std::nullopt,
                            std::optional<std::int64_t> free = std::nullopt) {
  VoiceModelsState models;
  ModelEntry entry;
  entry.model = {"small",
                 "small-streaming-en",
                 moonshine::MoonshineArch::smallStreaming,
                 {{"a.ort", 300}, {"b.ort", 100}},
                 "Moonshine Small"};
  entry.status = status;
  entry.received = status == ModelStatus::downloading ? 100 : 0;
  entry.error = std::move(error);
  models.entries.push_back(entry);
  models.freeBytes = free;
  return models;
}

struct Case {
  const char* name;
  EngineInfo engine;
  VoicesState voices;
  std::optional<VoiceModelsState> models;
  std::optional<MingInstallState> ming;
  EngineAction action;
  std::string label;
  bool enabled;
  std::optional<std::string> note;
  std::optional<std::string> error;
  std::optional<std::string> storageLow;
};

VoicesState downloading(audio::VoicePack pack, double progress) {
  VoicesState voices;
  voices.downloading = pack;
  voices.progress = progress;
  return voices;
}

TEST(EngineRowTest, EachStateGetsItsActionStatusAndLines) {
  using audio::VoicePack;
  EngineInfo sized = packRow("qwen", VoicePack::natural, EngineState::installed);
  sized.onDisk = 2'079'448'256;
  EngineInfo bridged = row("voxcpm", EngineState::installed);  // no size on disk known
  EngineInfo stranded = packRow("qwen-light", VoicePack::light, EngineState::cantRun);
  stranded.onDisk = 992'615'488;  // downloaded, but its engine cannot run here
  const std::vector<Case> cases = {
      {"files that cannot run", stranded, {}, {}, {}, EngineAction::remove, "Remove", true, {}, {}, {}},
      {"built in", row("system", EngineState::builtIn), {}, {}, {}, EngineAction::none, "", true, {}, {}, {}},
      {"cannot run",
       row("ming", EngineState::cantRun),
       {},
       {},
       MingInstallState{},
       EngineAction::none,
       "",
       true,
       {},
       {},
       {}},
      {"a pack to download",
       packRow("qwen", VoicePack::natural, EngineState::canDownload),
       {},
       {},
       {},
       EngineAction::download,
       "Download",
       true,
       {},
       {},
       {}},
      {"this pack downloading",
       packRow("qwen", VoicePack::natural, EngineState::canDownload),
       downloading(VoicePack::natural, 0.429),
       {},
       {},
       EngineAction::cancel,
       "Cancel",
       true,
       "downloading 42%",
       {},
       {}},
      {"another pack downloading",
       packRow("qwen-light", VoicePack::light, EngineState::canDownload),
       downloading(VoicePack::natural, 0.4),
       {},
       {},
       EngineAction::download,
       "Download",
       false,
       {},
       {},
       {}},
      {"a dictation model while a pack downloads",
       dictationRow(EngineState::canDownload),
       downloading(VoicePack::natural, 0.4),
       modelsWith(ModelStatus::absent),
       {},
       EngineAction::download,
       "Download",
       true,
       {},
       {},
       {}},
      {"an installed pack with its size", sized, {}, {}, {}, EngineAction::remove, "Remove", true, {}, {}, {}},
      {"installed without a known size", bridged, {}, {}, {}, EngineAction::none, "", true, {}, {}, {}},
      {"a key to add",
       row("elevenlabs", EngineState::needsKey),
       {},
       {},
       {},
       EngineAction::addKey,
       "Add key",
       true,
       {},
       {},
       {}},
      {"a key added",
       row("elevenlabs", EngineState::keyAdded),
       {},
       {},
       {},
       EngineAction::removeKey,
       "Remove key",
       true,
       {},
       {},
       {}},
      {"a dictation model downloading",
       dictationRow(EngineState::canDownload),
       {},
       modelsWith(ModelStatus::downloading),
       {},
       EngineAction::cancel,
       "Cancel",
       true,
       "downloading 25%",
       {},
       {}},
      {"a failed dictation model with its error",
       dictationRow(EngineState::canDownload),
       {},
       modelsWith(ModelStatus::failed, "The download couldn't be saved. Free some space and try again."),
       {},
       EngineAction::download,
       "Try again",
       true,
       {},
       "The download couldn't be saved. Free some space and try again.",
       {}},
      {"a failed dictation model without one",
       dictationRow(EngineState::canDownload),
       {},
       modelsWith(ModelStatus::failed),
       {},
       EngineAction::download,
       "Try again",
       true,
       {},
       "The download didn\u2019t finish.",
       {}},
      {"a dictation model without room",
       dictationRow(EngineState::canDownload),
       {},
       modelsWith(ModelStatus::absent, std::nullopt, 150'000'000),
       {},
       EngineAction::download,
       "Download",
       true,
       {},
       {},
       "Only 150 MB free on this computer"},
      {"a dictation model with room",
       dictationRow(EngineState::canDownload),
       {},
       modelsWith(ModelStatus::absent, std::nullopt, 300'000'000),
       {},
       EngineAction::download,
       "Download",
       true,
       {},
       {},
       {}},
      {"a dictation model without its holder",
       dictationRow(EngineState::canDownload),
       {},
       {},
       {},
       EngineAction::download,
       "Download",
       true,
       {},
       {},
       {}},
      {"Ming cancelled with a part left",
       row("ming", EngineState::canDownload),
       {},
       {},
       MingInstallState{false, true, std::nullopt, std::nullopt},
       EngineAction::download,
       "Continue",
       true,
       {},
       {},
       {}},
      {"Ming failed",
       row("ming", EngineState::canDownload),
       {},
       {},
       MingInstallState{false, true, std::nullopt, "The download didn\u2019t finish. (x)"},
       EngineAction::download,
       "Try again",
       true,
       {},
       "The download didn\u2019t finish. (x)",
       {}},
      {"Ming installing",
       row("ming", EngineState::canDownload),
       {},
       {},
       MingInstallState{false, true, 0.999, {}},
       EngineAction::cancel,
       "Cancel",
       true,
       "downloading 99%",
       {},
       {}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    const EngineRowInputs inputs{item.voices, item.models ? &*item.models : nullptr, item.ming ? &*item.ming : nullptr};
    const EngineRowView view = engineRowView(item.engine, inputs);
    EXPECT_EQ(view.action, item.action);
    EXPECT_EQ(view.actionLabel, item.label);
    EXPECT_EQ(view.actionEnabled, item.enabled);
    EXPECT_EQ(view.note, item.note);
    EXPECT_EQ(view.error(), item.error);
    EXPECT_EQ(view.storageLow, item.storageLow);
  }
}

TEST(EngineRowTest, TheSpaceLineAndTheRemoveQuestionNameWhatGoes) {
  EXPECT_EQ(downloadsSpaceLine({}), "Nothing is downloaded on this computer.");
  EngineInfo model = dictationRow(EngineState::installed);
  model.label = "Balanced";
  model.model = "Moonshine Small";
  model.onDisk = 123'400'000;
  EXPECT_EQ(downloadsSpaceLine({model}), "Downloads take 123 MB on this computer.");
  EXPECT_EQ(removeEngineTitle(model), "Remove Moonshine Small?");
  EXPECT_EQ(removeEngineText(model),
            "Balanced goes from this computer, freeing 123 MB. You can download it again at any time.");
  model.onDisk.reset();
  EXPECT_EQ(removeEngineText(model), "Balanced goes from this computer. You can download it again at any time.");

  // The finished files of a dictation download that ended early are on the
  // computer: the line counts them and the row says how much is there.
  const EngineInfo stopped =
      audio::dictationEngine({"small", "Moonshine Small", 123'400'000}, false, std::nullopt, 65'000'000);
  EXPECT_EQ(downloadsSpaceLine({stopped}), "Downloads take 65 MB on this computer.");
  EXPECT_NE(stopped.subtitle(false).find("65 MB of it already on this computer"), std::string::npos)
      << stopped.subtitle(false);
  EXPECT_EQ(
      downloadsSpaceLine({audio::dictationEngine({"small", "Moonshine Small", 123'400'000}, false, std::nullopt)}),
      "Nothing is downloaded on this computer.");
}

}  // namespace
}  // namespace tavro::bloc
