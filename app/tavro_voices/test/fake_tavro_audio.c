/* A stand-in for libtavro_audio whose position the test moves, so that the
   stream player's waits and failures can be provoked. */
#include <stdint.h>

static int fail_open;
static int64_t written_total;
static int64_t played;
static int calls;
static double last_tempo = 1.0;
static int stream_marker;

void fake_tao_reset(int failOpen) {
  fail_open = failOpen;
  written_total = 0;
  played = 0;
  calls = 0;
  last_tempo = 1.0;
}
void fake_tao_play(int64_t count) { played += count; }
int fake_tao_calls(void) { return calls; }
double fake_tao_tempo(void) { return last_tempo; }

void* tao_open(uint32_t sample_rate, int32_t silent) {
  (void)sample_rate;
  (void)silent;
  if (fail_open) return 0;
  /* A new stream counts from nothing, as the real one does. */
  written_total = 0;
  played = 0;
  return &stream_marker;
}
const char* tao_error(void) { return fail_open ? "No audio output could be opened." : ""; }
void tao_write(void* stream, const float* samples, int32_t count) {
  (void)stream;
  (void)samples;
  ++calls;
  if (count > 0) written_total += count;
}
void tao_set_tempo(void* stream, double tempo) {
  (void)stream;
  ++calls;
  last_tempo = tempo;
}
int64_t tao_written(void* stream) {
  (void)stream;
  return written_total;
}
int64_t tao_position(void* stream) {
  (void)stream;
  return played < written_total ? played : written_total;
}
void tao_clear(void* stream) {
  (void)stream;
  ++calls;
  played = written_total;
}
void tao_close(void* stream) { (void)stream; }
