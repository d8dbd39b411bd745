#pragma once

#include <tavro_moonshine/moonshine_types.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The dictation models that can be downloaded, with every file and its
// exact size: a model is installed exactly when all its files are there
// with those sizes.
namespace tavro::dictation {

struct MoonshineModelFile {
  std::string name;
  std::int64_t size = 0;
};

struct MoonshineModel {
  std::string id;          // "small", "tiny"
  std::string folderName;  // the model's folder on the download service
  moonshine::MoonshineArch arch = moonshine::MoonshineArch::tinyStreaming;
  std::vector<MoonshineModelFile> files;  // in download order
  std::string label;

  std::int64_t downloadBytes() const;
  // "moonshine-" + id: the id of the model's dictation engine.
  std::string engineId() const { return "moonshine-" + id; }
  // Every file present in folder with exactly its size.
  bool isInstalled(const std::string& folder) const;
};

// How the engine lists name a model: "Balanced · Moonshine Small",
// "Light · fastest · Moonshine Tiny"; the label alone for a model of no
// known size.
std::string catalogueTitle(const MoonshineModel& model);

// The two models, small (recommended) first.
const std::vector<MoonshineModel>& moonshineCatalogue();
inline constexpr const char* kRecommendedModelId = "small";

}  // namespace tavro::dictation
