/* A stand-in for libggml: notes the folder it was asked to load its compute
 * back ends from, in "<folder>/backends.log". */
#include <stdio.h>

void ggml_backend_load_all_from_path(const char* folder) {
  char log[4096];
  snprintf(log, sizeof log, "%s/backends.log", folder);
  FILE* file = fopen(log, "a");
  if (!file) return;
  fprintf(file, "%s\n", folder);
  fclose(file);
}
