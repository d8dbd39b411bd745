#pragma once

#include <tavro_ai/llm/api_provider.hpp>
#include <tavro_ai/llm/model_info.hpp>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// One own-key provider the author set up, and how it is kept in the
// preference "ai.providers". No key is ever part of either.
namespace tavro::bloc {

struct ProviderAccount {
  ai::ApiProvider provider = ai::ApiProvider::openai;
  // The server's address; only the custom provider has one.
  std::optional<std::string> base;
  // In the order of the provider's list, a model typed by the author last.
  std::vector<ai::ModelInfo> models;
  // A key was found, or none is expected.
  bool usable = false;
  // The key could not be read because the keyring is locked or not yet made.
  bool keyLocked = false;
  // Of those, no keyring is made at all, so none holds the key.
  bool noKeyring = false;
  // A key is held for it, read from the keyring or just stored there.
  bool keyStored = false;
  // A key belongs to it: always for the named providers; for the author's
  // own server, whose key is optional, when one was saved with it.
  bool keyExpected = true;
  // What the check of its last save found that would keep the model typed
  // for it from answering (its server not reached, or not listing that
  // model), in the words a request to it would bring; saved all the same.
  // Kept for the program's run, not stored.
  std::optional<std::string> checkFinding = std::nullopt;

  // The custom server's host and port, else the provider's label.
  std::string label() const;
  // What keeps its key from use, in the author's words: the keyring locked
  // or not made yet, or the key missing from it; none while it is usable
  // and its keyring open.
  std::optional<std::string> keyProblem() const;

  bool operator==(const ProviderAccount& other) const;
};

// A key the keyring was asked for and does not hold.
inline constexpr const char* kKeyMissingMessage = "The key is missing from this computer\u2019s keyring. Add it again.";

nlohmann::ordered_json modelToJson(const ai::ModelInfo& model);
// Throws nlohmann::json::exception when "id" is missing or not text.
ai::ModelInfo modelFromJson(const nlohmann::json& json);

}  // namespace tavro::bloc
