// libtavro_capture: records mono float samples from a microphone into a ring
// of 960,000 samples that the caller drains whenever it likes. One capture
// per process; failures are negative codes with one line on standard error.
#ifndef TAVRO_CAPTURE_TAVRO_CAPTURE_H
#define TAVRO_CAPTURE_TAVRO_CAPTURE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Enumerates the capture devices again; 0 on any failure. Names taken
// before this call are no longer valid. While a capture runs on the sound
// server the last enumeration is kept and its count returned.
int32_t tavro_capture_device_count(void);

// The name of device `index` of the last enumeration, or null.
const char* tavro_capture_device_name(int32_t index);

// 0 started (or already running), -1 the device could not be opened,
// -2 it would not start, -3 no audio context. A negative or unknown index
// means the default device.
int32_t tavro_capture_start(int32_t sample_rate, int32_t device_index);

// Copies up to `max` of the oldest unread samples into `dst`; returns how many.
int32_t tavro_capture_read(float* dst, int32_t max);

// Samples overwritten before they were read, since the last start.
uint64_t tavro_capture_dropped(void);

void tavro_capture_stop(void);

#ifdef __cplusplus
}
#endif

#endif
