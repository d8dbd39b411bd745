// A stand-in for the speech recogniser library with the same functions and
// records. It "recognises" a script: each scripted line shows as a partial
// once half of its non-silent samples have arrived and completes once all
// have. Tests steer it through the fake_moonshine_* functions and read back
// what it was given from its log.
#include <math.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_LINES 32
#define LOG_BYTES 65536

typedef struct {
  const char* name;
  const char* value;
} option_t;

typedef struct {
  const char* text;
  unsigned char unread1[16];
  float start_time;
  float duration;
  uint64_t id;
  uint8_t is_complete;
  uint8_t updated[3];
  unsigned char unread2[44];
} line_t;

typedef struct {
  line_t* lines;
  uint64_t line_count;
} transcript_t;

typedef struct {
  char text[256];
  long needed;  // non-silent samples until the line completes
} scripted_t;

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t released = PTHREAD_COND_INITIALIZER;
static char log_text[LOG_BYTES];
static scripted_t script[MAX_LINES];
static int script_count;
static long heard;  // non-silent samples of the open stream
static int shown;   // lines of the script that have appeared so far
static line_t lines[MAX_LINES];
static char partial_text[MAX_LINES][256];
static uint8_t was_complete[MAX_LINES];
static transcript_t transcript;
static char fail_call[64];
static int32_t fail_code;
static int block_free;

static void log_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
#include <stdarg.h>
static void log_line(const char* format, ...) {
  size_t used = strlen(log_text);
  va_list args;
  va_start(args, format);
  vsnprintf(log_text + used, LOG_BYTES - used, format, args);
  va_end(args);
  used = strlen(log_text);
  if (used + 1 < LOG_BYTES) strcat(log_text, "\n");
}

// The error code for call, or 0 when it is to succeed.
static int32_t failure_of(const char* call) { return strcmp(fail_call, call) == 0 ? fail_code : 0; }

// Control, for the tests.

// Lines separated by "\n", each "<non-silent samples>:<text>".
void fake_moonshine_script(const char* text) {
  pthread_mutex_lock(&lock);
  script_count = 0;
  const char* at = text;
  while (*at && script_count < MAX_LINES) {
    const char* end = strchr(at, '\n');
    size_t length = end ? (size_t)(end - at) : strlen(at);
    char row[300];
    snprintf(row, sizeof row, "%.*s", (int)length, at);
    char* colon = strchr(row, ':');
    if (colon) {
      *colon = 0;
      script[script_count].needed = atol(row);
      snprintf(script[script_count].text, sizeof script[0].text, "%s", colon + 1);
      ++script_count;
    }
    at += length + (end ? 1 : 0);
  }
  pthread_mutex_unlock(&lock);
}

// Makes the named call ("load", "create_stream", "start_stream", "add_audio",
// "transcribe", "set_keyterms") return code; "" for none.
void fake_moonshine_fail(const char* call, int32_t code) {
  pthread_mutex_lock(&lock);
  snprintf(fail_call, sizeof fail_call, "%s", call);
  fail_code = code;
  pthread_mutex_unlock(&lock);
}

// While set, freeing a transcriber waits until fake_moonshine_release.
void fake_moonshine_block_free(int block) {
  pthread_mutex_lock(&lock);
  block_free = block;
  pthread_cond_broadcast(&released);
  pthread_mutex_unlock(&lock);
}

// A copy of the log, which the caller frees; the log starts again empty.
char* fake_moonshine_take_log(void) {
  pthread_mutex_lock(&lock);
  char* copy = strdup(log_text);
  log_text[0] = 0;
  pthread_mutex_unlock(&lock);
  return copy;
}

void fake_moonshine_reset(void) {
  pthread_mutex_lock(&lock);
  log_text[0] = 0;
  script_count = 0;
  fail_call[0] = 0;
  block_free = 0;
  pthread_cond_broadcast(&released);
  pthread_mutex_unlock(&lock);
}

// The library's interface.

int32_t moonshine_get_version(void) { return 1; }

const char* moonshine_error_to_string(int32_t code) { return code == -3 ? NULL : "the model is broken"; }

int32_t moonshine_load_transcriber_from_files(const char* path, uint32_t arch, const option_t* options, uint64_t count,
                                              int32_t constant) {
  pthread_mutex_lock(&lock);
  const char* single = getenv("MOONSHINE_ORT_SINGLE_THREAD");
  log_line("load %s arch=%u constant=%d single_thread=%s", path, arch, constant, single ? single : "(unset)");
  for (uint64_t i = 0; i < count; ++i) log_line("option %s=%s", options[i].name, options[i].value);
  int32_t result = failure_of("load");
  pthread_mutex_unlock(&lock);
  return result ? result : 7;
}

void moonshine_free_transcriber(int32_t transcriber) {
  pthread_mutex_lock(&lock);
  while (block_free) pthread_cond_wait(&released, &lock);
  log_line("free_transcriber %d", transcriber);
  pthread_mutex_unlock(&lock);
}

int32_t moonshine_create_stream(int32_t transcriber, uint32_t flags) {
  (void)transcriber;
  (void)flags;
  pthread_mutex_lock(&lock);
  int32_t result = failure_of("create_stream");
  if (!result) {
    heard = 0;
    shown = 0;
    memset(was_complete, 0, sizeof was_complete);
    log_line("create_stream");
  }
  pthread_mutex_unlock(&lock);
  return result ? result : 3;
}

int32_t moonshine_free_stream(int32_t transcriber, int32_t stream) {
  (void)transcriber;
  pthread_mutex_lock(&lock);
  log_line("free_stream %d", stream);
  pthread_mutex_unlock(&lock);
  return 0;
}

int32_t moonshine_start_stream(int32_t transcriber, int32_t stream) {
  (void)transcriber;
  (void)stream;
  pthread_mutex_lock(&lock);
  int32_t result = failure_of("start_stream");
  pthread_mutex_unlock(&lock);
  return result;
}

int32_t moonshine_stop_stream(int32_t transcriber, int32_t stream) {
  (void)transcriber;
  pthread_mutex_lock(&lock);
  log_line("stop_stream %d", stream);
  pthread_mutex_unlock(&lock);
  return 0;
}

int32_t moonshine_transcribe_add_audio_to_stream(int32_t transcriber, int32_t stream, const float* samples,
                                                 uint64_t count, int32_t rate, uint32_t flags) {
  (void)transcriber;
  (void)stream;
  (void)flags;
  pthread_mutex_lock(&lock);
  int32_t result = failure_of("add_audio");
  if (!result) {
    for (uint64_t i = 0; i < count; ++i) heard += fabsf(samples[i]) > 0.01f;
    log_line("audio %llu at %d", (unsigned long long)count, rate);
  }
  pthread_mutex_unlock(&lock);
  return result;
}

// The transcript of what has been heard: every line whose start has been
// reached, the last one partial while its audio is still arriving.
static void build_transcript(void) {
  long before = 0;
  int count = 0;
  for (int i = 0; i < script_count; ++i) {
    long start = before;
    before += script[i].needed;
    if (heard * 2 < start * 2 + script[i].needed) break;  // not yet half of it
    line_t* line = &lines[count];
    memset(line, 0, sizeof *line);
    const int complete = heard >= before;
    if (complete) {
      line->text = script[i].text;
    } else {
      // The first word alone while the line is still arriving.
      snprintf(partial_text[i], sizeof partial_text[i], "%s", script[i].text);
      char* space = strchr(partial_text[i], ' ');
      if (space) *space = 0;
      line->text = partial_text[i];
    }
    line->start_time = (float)start / 16000.0f;
    line->duration = (float)script[i].needed / 16000.0f;
    line->id = 0x1000 + (uint64_t)i;
    line->is_complete = (uint8_t)complete;
    // A line counts as updated when it is new or has just completed.
    line->updated[1] = (uint8_t)(i >= shown || (complete && !was_complete[i]));
    was_complete[i] = (uint8_t)complete;
    ++count;
  }
  if (count > shown) shown = count;
  transcript.lines = lines;
  transcript.line_count = (uint64_t)count;
}

int32_t moonshine_transcribe_stream(int32_t transcriber, int32_t stream, uint32_t flags, transcript_t** out) {
  (void)transcriber;
  (void)stream;
  (void)flags;
  pthread_mutex_lock(&lock);
  int32_t result = failure_of("transcribe");
  if (!result) {
    build_transcript();
    *out = &transcript;
  }
  pthread_mutex_unlock(&lock);
  return result;
}

int32_t moonshine_transcribe_without_streaming(int32_t transcriber, const float* samples, uint64_t count, int32_t rate,
                                               uint32_t flags, transcript_t** out) {
  (void)transcriber;
  (void)samples;
  (void)count;
  (void)rate;
  (void)flags;
  *out = NULL;
  return -1;
}

int32_t moonshine_transcriber_set_keyterms(int32_t transcriber, const char* terms) {
  (void)transcriber;
  pthread_mutex_lock(&lock);
  int32_t result = failure_of("set_keyterms");
  log_line("keyterms %s", terms ? terms : "(null)");
  pthread_mutex_unlock(&lock);
  return result;
}

int32_t moonshine_transcriber_set_context(int32_t transcriber, const char* context, int32_t flags) {
  (void)transcriber;
  (void)context;
  (void)flags;
  return 0;
}
