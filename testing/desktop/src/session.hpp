#pragma once

// What the driver's parts share about the desktop: one connection to the X
// server for the input it sends and the windows it reads, and one to the
// accessibility bus for the objects it reads.
#include <gio/gio.h>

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

// A wait's deadline, lengthened by whatever time a busy machine keeps the
// awaited process's main thread or the driver's own thread waiting for a
// processor meanwhile (the kernel's schedstat): it runs out only when both
// had the processor as they asked and the awaited state still did not come.
class Patience {
 public:
  Patience(long pid, std::chrono::milliseconds deadline);
  bool exhausted();
  // "20000 ms (and 850 ms more that the machine kept ... waiting for a processor)".
  std::string spent() const;

 private:
  long pid_;
  std::chrono::milliseconds deadline_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::milliseconds starved_;
  std::chrono::milliseconds lent_{0};
};

}  // namespace tavro::desktop
