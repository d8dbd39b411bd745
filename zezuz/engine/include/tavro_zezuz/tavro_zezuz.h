/* libtavro_zezuz: the on-device speech engine.
 *
 * Every function has C linkage and reports a failure by its result (a null
 * handle or a negative code) together with the calling thread's last error
 * text, read with tz_last_error. A success never clears that text. */
#ifndef TAVRO_ZEZUZ_H
#define TAVRO_ZEZUZ_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TZ_ABI 1

/* The records below are filled by the caller, so their layout is fixed:
 * natural 64-bit alignment, little-endian. */
typedef struct TzInitParams {
  int32_t abi;                      /* must be TZ_ABI */
  const char* backbone_path;        /* UTF-8 path of the backbone model file; required */
  const char* decoder_path;         /* UTF-8 path of the codec decoder file; required */
  const char* speaker_encoder_path; /* speaker encoder file, or null when none is installed */
  int32_t backbone_threads;
  int32_t decoder_threads; /* also used for the speaker encoder */
  int32_t decoder_repack;  /* nonzero: repack decoder weights for faster CPU kernels */
} TzInitParams;

typedef struct TzTtsParams {
  int32_t abi;                    /* must be TZ_ABI */
  const char* text;               /* UTF-8 text to speak; required */
  const char* language;           /* request language code; null means "en_us" */
  const float* speaker_embedding; /* tz_speaker_dim floats, or null */
  int32_t seed;
  float cfg_scale;            /* not greater than 0 (or NaN) becomes 1.0 */
  int32_t frame_limit;        /* 0 or less: automatic budget */
  int64_t cancel_flag;        /* address of an int32 set nonzero to cancel; 0 for none */
  int32_t first_chunk_frames; /* below 1 becomes 1 */
  int32_t max_chunk_frames;   /* below 1 becomes 15 */
} TzTtsParams;

typedef struct TzStats {
  int32_t frames;
  int32_t samples; /* at 24,000 Hz */
  double prefillMs;
  double backboneMs;
  double decoderMs;
  double firstAudioMs;
  double totalMs;
} TzStats;

typedef struct TzEngine TzEngine;
typedef struct TzJob TzJob;

/* Job and call results. */
#define TZ_END -1
#define TZ_FAILED -2
#define TZ_CANCELLED -5
#define TZ_STOPPED -6

const char* tz_version(void);
const char* tz_last_error(void);

TzEngine* tz_init(const TzInitParams* params);
void tz_free(TzEngine* engine);
int32_t tz_speaker_dim(const TzEngine* engine);
int64_t tz_peak_rss(void);

TzJob* tz_start(TzEngine* engine, const TzTtsParams* params);
int32_t tz_read(TzJob* job, float* buffer, int32_t capacity, int32_t timeout_ms);
void tz_job_stats(TzJob* job, TzStats* stats);
void tz_job_free(TzJob* job);

int32_t tz_speaker_embedding(TzEngine* engine, const float* samples, int32_t count, int32_t sample_rate,
                             float* embedding);

/* progress: two int64 values (bytes done, bytes in all), or null; cancel: an int32 flag, or null. */
int32_t tz_quantize_decoder(const char* input_path, const char* output_path, int64_t* progress, const int32_t* cancel);

#ifdef __cplusplus
}
#endif

#endif
