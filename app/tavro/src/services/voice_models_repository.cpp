#include "tavro/services/voice_models_repository.hpp"

#include <stdexcept>

namespace tavro::services {

namespace {

class StoredModelPreferences final : public dictation::ModelPreferences {
 public:
  explicit StoredModelPreferences(PreferencesStore& store) : store_(store) {}
  std::optional<std::string> getString(const std::string& key) const override { return store_.getString(key); }
  std::optional<bool> getBool(const std::string& key) const override { return store_.getBool(key); }
  platform::Task<void> setString(std::string key, std::string value) override {
    return store_.setString(std::move(key), std::move(value));
  }
  platform::Task<void> setBool(std::string key, bool value) override { return store_.setBool(std::move(key), value); }
  platform::Task<void> remove(std::string key) override { return store_.remove(std::move(key)); }

 private:
  PreferencesStore& store_;
};

// What the repository refers to, made before it and released after it.
struct ModelServiceParts {
  explicit ModelServiceParts(PreferencesStore& store) : preferences(store) {}
  StoredModelPreferences preferences;
  platform::HttpClient http;
  dictation::HttpModelDownloader downloader{http};
};

class OwningVoiceModels final : private ModelServiceParts, public VoiceModelsRepository {
 public:
  OwningVoiceModels(std::string folder, PreferencesStore& store, std::string address)
      : ModelServiceParts(store),
        VoiceModelsRepository(std::move(folder), ModelServiceParts::preferences, downloader, std::move(address)) {}
};

std::string modelAddress(const PreferencesStore& store) {
  const auto chosen = store.getString(kModelAddressKey);
  if (!chosen) return dictation::kDefaultModelBaseAddress;
  try {
    return dictation::checkedModelBaseAddress(*chosen);
  } catch (const std::invalid_argument&) {
    return dictation::kDefaultModelBaseAddress;
  }
}

}  // namespace

std::unique_ptr<VoiceModelsRepository> openVoiceModels(std::string folder, PreferencesStore& preferences) {
  return std::make_unique<OwningVoiceModels>(std::move(folder), preferences, modelAddress(preferences));
}

}  // namespace tavro::services
