// libtavro_audio: plays one mono stream of float samples on the default
// output and changes its tempo, without changing its pitch, while it plays.
// Only tao_open fails: it returns null and leaves a text for tao_error on
// the calling thread. Every other function ignores a null stream.
#ifndef TAVRO_AUDIO_TAVRO_AUDIO_H
#define TAVRO_AUDIO_TAVRO_AUDIO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tao_stream tao_stream;

// Opens a stream at `sample_rate` on the first sound server or device there
// is; null when there is none. A non-zero `silent` plays into no device at
// all (the same pacing, nothing audible).
tao_stream* tao_open(uint32_t sample_rate, int32_t silent);

// The calling thread's last failure of tao_open; "" when none. Never null.
const char* tao_error(void);

// Queues `count` samples (copied before the call returns).
void tao_write(tao_stream* stream, const float* samples, int32_t count);

// 1.0 is the written speed. Non-finite or non-positive values are ignored;
// others are held to 0.25 to 4.
void tao_set_tempo(tao_stream* stream, double tempo);

// Samples accepted by tao_write since the stream was opened.
int64_t tao_written(tao_stream* stream);

// How far playback has come, in samples of the written stream.
int64_t tao_position(tao_stream* stream);

// Drops everything queued; the position becomes tao_written.
void tao_clear(tao_stream* stream);

// Stops playback and frees the stream; it must not be used during or after.
void tao_close(tao_stream* stream);

#ifdef __cplusplus
}
#endif

#endif
