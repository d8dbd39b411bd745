// Has no code of its own: its program exists to compile the precompiled
// header that the test programs reuse (see tavro_test in TavroTargets.cmake).
