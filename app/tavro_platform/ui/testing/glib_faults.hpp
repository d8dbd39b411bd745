#pragma once

namespace tavro::testing {

// From here on, what GLib or a library on it logs that is a fault of the
// program (tavro_testing/glib_fault_lines.hpp: a critical, a warning of
// GObject's, GTK's or GDK's, an error of a task nobody handled) fails the
// test it happens in, with its message, and is printed as before. Outside a test it
// fails the program. The test goes on: what follows may say more.
void failTestsOnGlibFaults();

}  // namespace tavro::testing
