#pragma once

#include <stdexcept>

namespace tavro::services {

// The secret store failed; what() is the store's own text.
class SecretStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the author reads where keys are shown while the keyring is locked,
// and where a key is shown while no keyring is made on this computer.
inline constexpr const char* kKeyringLockedMessage = "Keys not available until the keyring is unlocked.";
inline constexpr const char* kNoKeyringMessage =
    "This computer has no keyring yet, so the key is missing from it. Add it again.";
// What the author reads where a key was to be stored and no keyring was
// made for it.
inline constexpr const char* kNoKeyringToStoreMessage =
    "This computer has no keyring yet, so the key was not stored. Save it again to make one.";

// A read that may not ask the author found the keyring locked or not yet
// made.
class KeyringLockedError : public SecretStoreError {
 public:
  KeyringLockedError() : SecretStoreError(kKeyringLockedMessage) {}

 protected:
  explicit KeyringLockedError(const char* message) : SecretStoreError(message) {}
};

// Of those, a read that found no keyring made at all: nothing is stored,
// and making one asks the author as a lock's unlocking does.
class NoKeyringError : public KeyringLockedError {
 public:
  NoKeyringError() : KeyringLockedError(kNoKeyringMessage) {}
};

}  // namespace tavro::services
