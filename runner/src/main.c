#include <stdlib.h>

#include "my_application.h"

int main(int argc, char **argv) {
  // The on-device speech recogniser runs its runtime on one thread, leaving
  // the cores to the editor. Set here, before any thread exists: setenv is
  // not safe once other threads may read the environment.
  setenv("MOONSHINE_ORT_SINGLE_THREAD", "1", 1);
  MyApplication *app = my_application_new();
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
