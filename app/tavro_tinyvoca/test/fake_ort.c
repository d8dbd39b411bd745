/* A stand-in for the ONNX Runtime library: OrtGetApiBase and a function
   table with stubs at the positions the binding calls. It counts what it
   creates and releases, checks that each status is released only after its
   message was read and that each input value goes before the buffer it
   points into, and fails chosen calls on request (fake_ort_control). */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Drives a caller through a table of stubs: getApi hands out the table, and each stub that can
   fail returns NULL for success or a Status the caller has to release. Objects are born in make
   and end in drop, so the difference between created and released for a kind is the number still
   alive. The test steers the stubs through file-wide flags and a hook, and reads the counters back
   with fake_ort_counts, possibly while a run is under way on another thread. */
enum { kTableSize = 300, kKinds = 7 };
/* What is counted, by kind: 0 status, 1 env, 2 session options, 3 session,
   4 memory info, 5 value, 6 type-and-shape description. */
static long created[kKinds];
static long released[kKinds];
static long statusesReleasedUnread;
static long valuesAfterTheirBuffer;
/* The flags stay in force until the next fake_ort_control, so a set flag fails every matching call
   and not just the next one. */
static int noVersion17;
static int failRun;
static int failElementCount;
static int wrongAudioType;
/* Held as a long so that load() can read it like the counters; 0 means no thread count was set
   since the last fake_ort_control. */
static long lastIntraThreads;
/* Called at the start of every run, on the running thread. */
static void (*runHook)(void*);
static void* runHookArgument;

typedef struct {
  char message[128];
  int read;
} Status;

typedef struct {
  int isInput;
  int type;
  void* data;
  /* For an input, how many bytes firstBytes holds, not the size of the buffer; an output leaves it
     0. */
  size_t bytes;
  unsigned char firstBytes[16];
  size_t count;
} Value;

typedef struct {
  int type;
  size_t count;
} TypeAndShape;

/* The counts are read by the test's thread while a worker thread runs. */
static void bump(long* counter) { __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST); }
static long load(const long* counter) { return __atomic_load_n(counter, __ATOMIC_SEQ_CST); }

/* The zeroed memory is relied on: a new Status starts unread and a Value starts as an output until
   tensor marks it as an input. Handles with no state of their own are 8 bytes that no stub looks
   into. */
static void* make(int kind, size_t size) {
  bump(&created[kind]);
  return calloc(1, size);
}

static void drop(int kind, void* thing) {
  bump(&released[kind]);
  free(thing);
}

static Status* fail(const char* message) {
  Status* status = make(0, sizeof(Status));
  /* Copies at most 127 characters; the last byte stays zero from calloc, so a longer message is
     cut but still terminated. */
  strncpy(status->message, message, sizeof(status->message) - 1);
  return status;
}

static const char* errorMessage(const void* status) {
  ((Status*)status)->read = 1;
  /* The text lies inside the status, so the pointer is good only until releaseStatus frees it. */
  return ((const Status*)status)->message;
}

static void releaseStatus(void* status) {
  if (!((Status*)status)->read) bump(&statusesReleasedUnread);
  drop(0, status);
}

static void* createEnv(int level, const char* id, void** out) {
  (void)level;
  (void)id;
  *out = make(1, 8);
  return NULL;
}

static void* createSessionOptions(void** out) {
  *out = make(2, 8);
  return NULL;
}

/* Fills two table positions, since both take the options and one int. */
static void* setLevel(void* options, int level) {
  (void)options;
  (void)level;
  return NULL;
}

static void* setIntra(void* options, int threads) {
  (void)options;
  __atomic_store_n(&lastIntraThreads, threads, __ATOMIC_SEQ_CST);
  return NULL;
}

static void* fromArray(const void* env, const void* model, size_t length, const void* options, void** out) {
  (void)env;
  (void)options;
  /* The length test comes first so that memcmp never reads past a model shorter than three bytes.
     A refused model leaves out unwritten and counts no session. */
  if (length >= 3 && memcmp(model, "bad", 3) == 0) return fail("the model could not be parsed");
  *out = make(3, 8);
  return NULL;
}

static void* cpuInfo(int allocator, int memory, void** out) {
  (void)allocator;
  (void)memory;
  *out = make(4, 8);
  return NULL;
}

/* Borrows the caller's buffer instead of copying it, which is why the buffer has to outlive the
   value. */
static void* tensor(const void* info, void* data, size_t bytes, const int64_t* shape, size_t dims, int type,
                    void** out) {
  (void)info;
  (void)shape;
  (void)dims;
  Value* value = make(5, sizeof(Value));
  value->isInput = 1;
  value->type = type;
  value->data = data;
  /* A buffer of 64 bytes is remembered by its first 16, one of 8 bytes by all 8. */
  value->bytes = bytes < 16 ? bytes : 16;
  memcpy(value->firstBytes, data, value->bytes);
  *out = value;
  return NULL;
}

static Value* output(int type, size_t count) {
  Value* value = make(5, sizeof(Value));
  value->type = type;
  value->count = count;
  /* Eight bytes an element fit both fills below, and a count of 0 still gets a real allocation. */
  value->data = calloc(count ? count : 1, 8);
  if (type == 1) {
    /* Four floats come out as 0.25, 0.5, 0.75 and 1.0; three integers below as 10, 11 and 12. */
    for (size_t i = 0; i < count; ++i) ((float*)value->data)[i] = 0.25f * (float)(i + 1);
  } else {
    for (size_t i = 0; i < count; ++i) ((int64_t*)value->data)[i] = (int64_t)(i + 10);
  }
  return value;
}

static void* run(void* session, const void* options, const char* const* inNames, const void* const* inputs,
                 size_t inCount, const char* const* outNames, size_t outCount, void** outputs) {
  (void)session;
  (void)options;
  (void)inNames;
  (void)inputs;
  (void)inCount;
  (void)outNames;
  /* The hook runs ahead of the failure checks, so it is called for failing runs too. */
  if (runHook) runHook(runHookArgument);
  if (failRun) return fail("the run failed on request");
  /* Both failures return before outputs is touched, so a failed run leaves no value to release. */
  if (outCount != 2) return fail("two outputs were expected");
  outputs[0] = output(wrongAudioType ? 11 : 1, 4);
  outputs[1] = output(7, 3);
  return NULL;
}

static void* typeAndShape(const void* value, void** out) {
  /* Copies type and count, so the description does not depend on the value and needs its own
     release. */
  TypeAndShape* info = make(6, sizeof(TypeAndShape));
  info->type = ((const Value*)value)->type;
  info->count = ((const Value*)value)->count;
  *out = info;
  return NULL;
}

static void* elementType(const void* info, int* type) {
  *type = ((const TypeAndShape*)info)->type;
  return NULL;
}

static void* elementCount(const void* info, size_t* count) {
  /* On failure count keeps whatever the caller had in it. */
  if (failElementCount) return fail("the shape has a symbolic dimension");
  *count = ((const TypeAndShape*)info)->count;
  return NULL;
}

static void* mutableData(void* value, void** data) {
  *data = ((Value*)value)->data;
  return NULL;
}

/* An input value whose buffer was freed first would see its bytes changed. */
static void releaseValue(void* thing) {
  Value* value = thing;
  if (value->isInput) {
    if (memcmp(value->firstBytes, value->data, value->bytes) != 0) bump(&valuesAfterTheirBuffer);
  } else {
    /* Only outputs own their data; an input's buffer belongs to the caller. */
    free(value->data);
  }
  drop(5, value);
}

static void releaseEnv(void* env) { drop(1, env); }
static void releaseMemoryInfo(void* info) { drop(4, info); }
static void releaseSession(void* session) { drop(3, session); }
static void releaseTypeAndShape(void* info) { drop(6, info); }
static void releaseSessionOptions(void* options) { drop(2, options); }

/* Filled before any thread asks for it: workers of two engines may bind at once. */
static const void* const table[kTableSize] = {
    [2] = (const void*)errorMessage,
    [3] = (const void*)createEnv,
    [8] = (const void*)fromArray,
    [9] = (const void*)run,
    [10] = (const void*)createSessionOptions,
    [23] = (const void*)setLevel,
    [24] = (const void*)setIntra,
    [25] = (const void*)setLevel,
    [49] = (const void*)tensor,
    [51] = (const void*)mutableData,
    [60] = (const void*)elementType,
    [64] = (const void*)elementCount,
    [65] = (const void*)typeAndShape,
    [69] = (const void*)cpuInfo,
    [92] = (const void*)releaseEnv,
    [93] = (const void*)releaseStatus,
    [94] = (const void*)releaseMemoryInfo,
    [95] = (const void*)releaseSession,
    [96] = (const void*)releaseValue,
    [99] = (const void*)releaseTypeAndShape,
    [100] = (const void*)releaseSessionOptions,
};

static const void* const* getApi(uint32_t version) {
  /* With the flag set just 17 is refused: asking for 16 still gives the table, while 18 never
     does. */
  if (version == 17 && noVersion17) return NULL;
  if (version > 17) return NULL;
  return table;
}

static const char* versionString(void) { return noVersion17 ? "1.14.1" : "1.30.0"; }

typedef struct {
  const void* const* (*getApi)(uint32_t);
  const char* (*versionString)(void);
} ApiBase;

static const ApiBase base = {getApi, versionString};

const ApiBase* OrtGetApiBase(void) { return &base; }

/* The test's side. */
typedef struct {
  int noVersion17;
  int failRun;
  int failElementCount;
  int wrongAudioType;
} FakeOrtFailures;

/* Returned by value to a caller that looks the function up by name, so no compiler compares this
   layout with the one in fake_ort_control.hpp; order, types and the seven kinds have to agree. */
typedef struct {
  long created[kKinds];
  long released[kKinds];
  long statusesReleasedUnread;
  long valuesAfterTheirBuffer;
  long lastIntraThreads;
} FakeOrtCounts;

void fake_ort_control(FakeOrtFailures failures) {
  noVersion17 = failures.noVersion17;
  failRun = failures.failRun;
  failElementCount = failures.failElementCount;
  wrongAudioType = failures.wrongAudioType;
  /* Objects still alive here are forgotten: releasing one later makes released exceed created. The
     run hook is left installed. */
  memset(created, 0, sizeof created);
  memset(released, 0, sizeof released);
  statusesReleasedUnread = 0;
  valuesAfterTheirBuffer = 0;
  lastIntraThreads = 0;
}

void fake_ort_on_run(void (*hook)(void*), void* argument) {
  runHookArgument = argument;
  runHook = hook;
}

FakeOrtCounts fake_ort_counts(void) {
  FakeOrtCounts counts;
  for (int kind = 0; kind < kKinds; ++kind) {
    /* Each counter is read atomically but the set is no snapshot: during a run, one of its two
       outputs may be counted and the other not yet. */
    counts.created[kind] = load(&created[kind]);
    counts.released[kind] = load(&released[kind]);
  }
  counts.statusesReleasedUnread = load(&statusesReleasedUnread);
  counts.valuesAfterTheirBuffer = load(&valuesAfterTheirBuffer);
  counts.lastIntraThreads = load(&lastIntraThreads);
  return counts;
}
