// A stand-in for the capture library: tests queue the samples it "hears",
// name its devices and choose what its start returns.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define MAX_SAMPLES 200000
#define MAX_DEVICES 8

static float queued[MAX_SAMPLES];
static int32_t queued_count;
static int32_t read_from;
static int32_t start_result;
static int32_t device_count;
static char device_names[MAX_DEVICES][64];
static int device_unnamed[MAX_DEVICES];
static int32_t last_rate;
static int32_t last_device = -99;
static int32_t starts;
static int capturing;

void fake_capture_reset(void) {
  queued_count = read_from = start_result = device_count = starts = capturing = 0;
  last_rate = 0;
  last_device = -99;
}

void fake_capture_queue(const float* samples, int32_t count) {
  for (int32_t i = 0; i < count && queued_count < MAX_SAMPLES; ++i) queued[queued_count++] = samples[i];
}

void fake_capture_start_result(int32_t code) { start_result = code; }

// name NULL gives a device the library cannot name.
void fake_capture_add_device(const char* name) {
  if (device_count == MAX_DEVICES) return;
  device_unnamed[device_count] = name == NULL;
  strncpy(device_names[device_count], name ? name : "", sizeof device_names[0] - 1);
  ++device_count;
}

int32_t fake_capture_last_rate(void) { return last_rate; }
int32_t fake_capture_last_device(void) { return last_device; }
int32_t fake_capture_starts(void) { return starts; }
int fake_capture_capturing(void) { return capturing; }

int32_t tavro_capture_device_count(void) { return device_count; }

const char* tavro_capture_device_name(int32_t index) {
  if (index < 0 || index >= device_count || device_unnamed[index]) return NULL;
  return device_names[index];
}

int32_t tavro_capture_start(int32_t sample_rate, int32_t device_index) {
  ++starts;
  last_rate = sample_rate;
  last_device = device_index;
  if (start_result == 0) capturing = 1;
  return start_result;
}

int32_t tavro_capture_read(float* dst, int32_t max) {
  int32_t n = queued_count - read_from;
  if (n > max) n = max;
  if (n <= 0) return 0;
  memcpy(dst, queued + read_from, (size_t)n * sizeof(float));
  read_from += n;
  return n;
}

uint64_t tavro_capture_dropped(void) { return 0; }

void tavro_capture_stop(void) { capturing = 0; }
