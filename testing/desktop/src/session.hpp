#pragma once

// What the driver's parts share about the desktop: one connection to the X
// server for the input it sends and the windows it reads, and one to the
// accessibility bus for the objects it reads.
#include <gio/gio.h>

#include "tavro_desktop/patience.hpp"

#include <chrono>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace tavro::desktop {

// The driver's connection to the X server, with the desktop started.
Display* inputDisplay();

// Whether the desktop is up: it ends as the test program exits, before the
// programs that statics still hold.
bool desktopRunning();

// The accessibility bus, with the desktop started.
GDBusConnection* accessibilityBus();

// A method call on an object of the accessibility bus; the reply (to
// unref), or null when the object or its program has gone.
GVariant* callObject(const std::string& bus, const std::string& path, const char* interface, const char* method,
                     GVariant* parameters, const char* replyType);

// One method call of a batch.
struct ObjectCall {
  std::string bus;
  std::string path;
  const char* interface;
  const char* method;
  GVariant* parameters;
  const char* replyType;
};

// Many calls sent at once and their replies in the same order (each to
// unref, null for a gone object): the program answers them one after the
// other without a round trip between two.
std::vector<GVariant*> callObjects(const std::vector<ObjectCall>& calls);

}  // namespace tavro::desktop
