/* A stand-in for libqwen with the C interface the local engine binds. A
 * model file holds one line: "fail" (loading fails for want of memory) or
 * the sample rate its speech comes at. Every call is written to the file
 * "<model>.log" beside the model. A text decides what a synthesis does:
 * "fail" fails, "wait..." waits for the caller's cancel flag or for the file
 * "<model>.go", anything else makes ten samples of 0.25 per byte. */
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef bool (*cancel_check)(const void*);

typedef struct {
  /* A copy owned by the handle, and the stem of the names of the log and go files. */
  char* path;
  int32_t rate;
} model;

/* The defaults the library leaves in a record, which a caller must keep. */
#define INIT_MAGIC 0x51494e49
/* Differs from the value for loading, so a record filled by the wrong defaults function is
   rejected. */
#define TTS_MAGIC 0x51545453

/* Kept per thread, so a caller must read it on the thread whose call failed. It points at string
   literals and is not to be freed. */
static __thread const char* last_error = NULL;

/* Opens and closes the file for each line, so a test can read the entry while a synthesis is still
   waiting. */
static void log_line(const model* m, const char* line) {
  char log[4096];
  snprintf(log, sizeof log, "%s.log", m->path);
  FILE* file = fopen(log, "a");
  if (!file) return;
  fprintf(file, "%s\n", line);
  fclose(file);
}

/* The record is plain bytes with a pointer at the offset; memcpy reads it without relying on
   alignment or on a struct type. */
static const char* text_at(const unsigned char* record, size_t offset) {
  const char* text;
  memcpy(&text, record + offset, sizeof text);
  return text ? text : "(none)";
}

const char* qt_version(void) { return "double"; }
const char* qt_last_error(void) { return last_error; }
const char* qt_model_type(void* handle) { return handle ? "double" : NULL; }

/* The record is 48 bytes. Clearing comes first, as it would otherwise wipe the magic number. */
void qt_init_default_params(void* params) {
  int32_t magic = INIT_MAGIC;
  memset(params, 0, 48);
  memcpy(params, &magic, 4);
  memset((unsigned char*)params + 24, 0x7f, 8);
}

void* qt_init(void* params) {
  const unsigned char* record = params;
  int32_t magic;
  memcpy(&magic, record, 4);
  if (magic != INIT_MAGIC) {
    last_error = "the record was not filled with its defaults";
    return NULL;
  }
  const char* path = text_at(record, 8);
  FILE* file = fopen(path, "r");
  char line[64] = {0};
  if (!file || !fgets(line, sizeof line, file)) {
    if (file) fclose(file);
    last_error = "the model file cannot be read";
    return NULL;
  }
  fclose(file);
  if (strncmp(line, "fail", 4) == 0) {
    last_error = "failed to allocate 2 GB";
    return NULL;
  }
  model* m = calloc(1, sizeof *m);
  m->path = strdup(path);
  /* A line that is not a positive number gives 24000. */
  m->rate = atoi(line) > 0 ? atoi(line) : 24000;
  char entry[4200];
  snprintf(entry, sizeof entry, "init codec=%s", text_at(record, 16));
  log_line(m, entry);
  return m;
}

void qt_free(void* handle) {
  model* m = handle;
  /* Must come before the frees, because the log's name is built from the path. */
  log_line(m, "free");
  free(m->path);
  free(m);
}

void qt_tts_default_params(void* params) {
  int32_t magic = TTS_MAGIC;
  memset(params, 0, 176);
  memcpy(params, &magic, 4);
}

/* Fills the reference with a pointer at 0, the sample count at 8, a pointer at 16 and a number at
   24. That number is the first sample times 1000, so 0.5 gives 500 and the synthesis log shows
   whose samples were used. The call is logged even when it fails, and then the record is left
   untouched. */
int32_t qt_extract_voice_ref(void* handle, float* samples, int32_t count, void* ref) {
  model* m = handle;
  char entry[128];
  snprintf(entry, sizeof entry, "extract %d", count);
  log_line(m, entry);
  if (count <= 0) {
    last_error = "no samples";
    return 1;
  }
  unsigned char* record = ref;
  void* first = malloc(16);
  void* third = malloc(16);
  int32_t second = count;
  int32_t fourth = (int32_t)(samples[0] * 1000);
  memcpy(record, &first, 8);
  memcpy(record + 8, &second, 4);
  memcpy(record + 16, &third, 8);
  memcpy(record + 24, &fourth, 4);
  return 0;
}

/* Frees the two buffers only; the record itself belongs to the caller. */
void qt_voice_ref_free(void* ref) {
  unsigned char* record = ref;
  void* first;
  void* third;
  memcpy(&first, record, 8);
  memcpy(&third, record + 16, 8);
  free(first);
  free(third);
}

static bool cancelled(const unsigned char* record) {
  cancel_check check;
  const void* flag;
  memcpy(&check, record + 112, sizeof check);
  memcpy(&flag, record + 120, sizeof flag);
  /* A record without a check or a flag counts as not cancelled. */
  return check && flag && check(flag);
}

int32_t qt_synthesize(void* handle, void* params, void* audio) {
  model* m = handle;
  const unsigned char* record = params;
  int32_t magic, second, fourth;
  int64_t seed;
  memcpy(&magic, record, 4);
  memcpy(&seed, record + 64, 8);
  /* The voice reference lies in the record from byte 144, so 152 and 168 are its bytes 8 and 24:
     the count and the scaled first sample. */
  memcpy(&second, record + 152, 4);
  memcpy(&fourth, record + 168, 4);
  const char* text = text_at(record, 8);
  char entry[4096];
  /* Written before any check or wait, so the entry tells a test that the synthesis has begun. */
  snprintf(entry, sizeof entry, "synth text=%s language=%s instruction=%s transcript=%s seed=%lld ref=%d/%d cancel=%s",
           text, text_at(record, 16), text_at(record, 24), text_at(record, 56), (long long)seed, second, fourth,
           cancelled(record) ? "set" : "clear");
  log_line(m, entry);
  if (magic != TTS_MAGIC) {
    last_error = "the record was not filled with its defaults";
    return -1;
  }
  if (strcmp(text, "fail") == 0) {
    last_error = "the double was told to fail";
    return -1;
  }
  if (strncmp(text, "wait", 4) == 0) {
    char go[4096];
    snprintf(go, sizeof go, "%s.go", m->path);
    while (!cancelled(record) && access(go, F_OK) != 0) usleep(1000);
    /* The loop ends for either reason, so the flag is read again; cancelling wins even if the go
       file exists. */
    if (cancelled(record)) return -5;
  }
  int32_t count = (int32_t)strlen(text) * 10;
  /* Asks for at least one float, so that an empty text does not lead to malloc(0), which may
     return null. */
  float* samples = malloc(sizeof(float) * (size_t)(count > 0 ? count : 1));
  for (int32_t i = 0; i < count; ++i) samples[i] = 0.25f;
  unsigned char* out = audio;
  memcpy(out, &samples, 8);
  memcpy(out + 8, &count, 4);
  memcpy(out + 12, &m->rate, 4);
  return 0;
}

void qt_audio_free(void* audio) {
  float* samples;
  memcpy(&samples, audio, 8);
  free(samples);
  /* Clearing the pointer makes a second call free null, which does nothing. */
  memset(audio, 0, 16);
}
