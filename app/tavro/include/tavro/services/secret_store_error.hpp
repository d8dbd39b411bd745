#pragma once

#include <stdexcept>

namespace tavro::services {

// The secret store failed; what() is the store's own text.
class SecretStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the author reads where keys are shown while the keyring is locked
// or not yet made.
inline constexpr const char* kKeyringLockedMessage = "Keys not available until the keyring is unlocked.";

// A read that may not ask the author found the keyring locked or not yet
// made.
class KeyringLockedError : public SecretStoreError {
 public:
  KeyringLockedError() : SecretStoreError(kKeyringLockedMessage) {}
};

}  // namespace tavro::services
