# Helpers shared by every target of the layout.

set(TAVRO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
# At the end of configuring, in this order: test files compiled with options
# of their own leave the shared precompiled headers; the build paths are
# handed over (TavroBuildPaths), which may give a test program precompiled
# headers of its own; then each test program gets its precompiled headers.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tavro_test_files_with_own_options)
include(TavroBuildPaths)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tavro_settle_test_headers)

set(TAVRO_WARNINGS -Wall -Wextra)
# Test programs compile without optimisation in every build: a test file's
# own code is small beside the libraries it drives, which keep their
# build's optimisation, while optimising GoogleTest's and GoogleMock's
# templates again in every file took half the release build's time. A test
# file that does heavy arithmetic of its own (a reference model, say) sets
# -O2 on itself.
set(TAVRO_TEST_OPTIONS -O0)
# UndefinedBehaviorSanitizer checks the code under test, not the test files
# themselves: its checks were about a third of a test file's compile time.
# AddressSanitizer stays in both, so that a library's inline code, whose one
# copy the linker may take from a test file, is still checked for memory
# errors.
if(TAVRO_SANITIZE MATCHES "undefined")
  list(APPEND TAVRO_TEST_OPTIONS -fno-sanitize=undefined)
endif()
# tavro_optimise_fully(): the current folder's targets compile at -O2 in
# every Release build, whatever TAVRO_OPTIMIZATION says: the speech engines'
# and signal code's tests run models and audio through them for seconds, which
# less optimised code would take several times as long for. Test files keep
# TAVRO_TEST_OPTIONS, which come later on the command line.
function(tavro_optimise_fully)
  add_compile_options($<$<CONFIG:Release>:-O2>)
endfunction()

set(TAVRO_OWN_DISPLAY ${CMAKE_CURRENT_LIST_DIR}/own-display)
set(TAVRO_MISSING_TOOL ${CMAKE_CURRENT_LIST_DIR}/missing-tool)
set(TAVRO_EXIT_STATUS ${CMAKE_CURRENT_LIST_DIR}/exit-status)

# Every test's time limit in seconds, so that a hang fails at once instead of
# holding CI to its own limit. The slowest tests take under a minute and a
# half on a busy machine; a test that needs more sets its own TIMEOUT and
# says why.
set(TAVRO_TEST_TIMEOUT 300)

# The test programs of the libraries that read outside input or write the
# author's files, which `./tavro test` also runs under AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset): they carry the label
# "sanitized" and the target tavro_sanitized_tests builds them alone. The
# programs that mostly drive outside tools (epubcheck, pandoc, LibreOffice)
# and the writer-killing stress test stay out: they would spend the run's
# budget in other programs and in restarts, not in our code. So does the
# application's data test program: the file reading and writing beneath it
# is the format library's, which is in; so is the platform's task test
# program, whose workers hand their replies to the loop as the process ends.
set(TAVRO_SANITIZED_TESTS
  tavro_platform_async_test
  tavro_format_test
  tavro_rtf_test
  tavro_scriv_test
  tavro_scriv_import_test
  tavro_scriv_export_test
  tavro_export_test)
add_custom_target(tavro_sanitized_tests)
# The Write screen's window tests and journeys under the same sanitizers:
# programs of their own (label "asan-windows"), which bring in the
# application's core and views, some 650 CPU-seconds of a cold build and 130
# of tests that a cold CI run has no room for. scripts/asan-window-tests
# builds and runs them, and so does scripts/fresh-machine-check.
set(TAVRO_ASAN_WINDOW_TESTS
  tavro_app_write_test
  tavro_desktop_write_test)
add_custom_target(tavro_asan_window_tests)
if(TAVRO_FUZZ_REPLAYS)
  add_library(tavro_fuzz_replay_main STATIC ${CMAKE_CURRENT_LIST_DIR}/../testing/fuzz_replay/replay_main.cpp)
  target_compile_options(tavro_fuzz_replay_main PRIVATE ${TAVRO_WARNINGS})
endif()

# The rules that all tests share (testing/include/tavro_testing): a test that
# needs an outside program fails when it is missing (TAVRO_REQUIRE_TOOL).
add_library(tavro_test_rules INTERFACE)
target_include_directories(tavro_test_rules INTERFACE ${CMAKE_CURRENT_LIST_DIR}/../testing/include)

# tavro_linked_only(out): whether the current folder lies in one built only
# for what others link (TAVRO_LINKED_DIRS, see the top CMakeLists.txt). Its
# targets are then out of the default build, and its tests are registered
# only for the programs TAVRO_LINKED_TESTS names.
function(tavro_linked_only out)
  set(inside FALSE)
  foreach(dir IN LISTS linked_dirs)
    set(folder "${CMAKE_SOURCE_DIR}/${dir}")
    cmake_path(IS_PREFIX folder "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE within)
    if(within)
      set(inside TRUE)
    endif()
  endforeach()
  set(${out} ${inside} PARENT_SCOPE)
endfunction()

# tavro_warnings(target): our own code stays clean under -Wall -Wextra.
function(tavro_warnings target)
  target_compile_options(${target} PRIVATE ${TAVRO_WARNINGS})
endfunction()

# Unity builds: a target's sources compile in batches, each batch one
# translation unit that includes its files in turn, so the heavy headers they
# share (the standard library, coroutines, JSON, GTK, GoogleTest) are parsed
# once a batch instead of once a file. A larger batch saves more parsing but
# recompiles more when one file changes: measured on two of the application
# core's batches, one of sixteen files took 64 CPU-seconds where two of
# eight took 75, and an edit rebuilds its batch in about a minute.
#
# The batches follow the target's source list, so new files join them without
# any list to keep. Names at file scope therefore share a batch: a helper in
# an anonymous namespace or a static constant must not repeat one in another
# file of the same target (share one definition instead, or name it after
# what it is). A file that cannot share a batch (macros it leaves defined,
# using-directives at file scope) opts out on its own:
#   set_source_files_properties(src/odd.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# -DTAVRO_UNITY_BUILD=OFF compiles every file on its own again.
#
# GCC's -Wsubobject-linkage takes every included file for a header, so in a
# batch it flags each file's own anonymous-namespace types (coroutine frames
# and lambdas among them); a source file is never included twice, so the
# warning has nothing to find there and is off for batched targets.
option(TAVRO_UNITY_BUILD "Compile the sources of large targets in batches" ON)
set(TAVRO_UNITY_BATCH_SIZE 16 CACHE STRING "Files per unity batch")

# tavro_unity_build(target...): batches the targets' sources, see above.
function(tavro_unity_build)
  if(NOT TAVRO_UNITY_BUILD)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVRO_UNITY_BATCH_SIZE})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()

# tavro_unity_folders(target BASE folder FOLDERS name...): batches only the
# files under the named subfolders of BASE (relative to the target's source
# folder; "." names the files in BASE itself), each subfolder's files among
# themselves, in batches of TAVRO_UNITY_BATCH_SIZE; every other file of the
# target compiles on its own. For a library whose subfolders were written apart and may repeat
# each other's file-scope names: a subfolder joins the list once its files
# compile together (all of them, so that a new file cannot move a clash
# into a batch).
function(tavro_unity_folders target)
  cmake_parse_arguments(U "" "BASE" "FOLDERS" ${ARGN})
  if(NOT TAVRO_UNITY_BUILD OR NOT U_FOLDERS)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(folder IN LISTS U_FOLDERS)
    set(count 0)
    set(pattern "^${folder}/.*\\.cpp$")
    set(group ${folder})
    if(folder STREQUAL ".")
      set(pattern "^[^/]*\\.cpp$")
      set(group base)
    endif()
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE file)
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${source_dir}/${U_BASE} OUTPUT_VARIABLE inside)
      if(NOT inside MATCHES "${pattern}")
        continue()
      endif()
      math(EXPR batch "${count} / ${TAVRO_UNITY_BATCH_SIZE}")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group}_${batch})
      math(EXPR count "${count} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Precompiled headers for the test programs. A test file spends most of its
# compile time in headers that every test shares (GoogleTest, GoogleMock,
# JSON, the standard library, and gtkmm where widgets are shown): parsed
# once into a precompiled header, they load in a fraction of that time. One
# precompiled header serves all programs of a kind: each reuses (REUSE_FROM)
# the one of a program that has no code of its own, tavro_test_headers or,
# for the programs that show widgets, tavro_gtk_test_headers, so a build
# compiles each kind once; it also declares the test programs' build paths
# (TavroBuildPaths.cmake). A program that also names headers of its own
# compiles its own: the shared list first, then those. Measured on two
# loaded machines' CPU time: a window test program's files compile about a
# third faster, the application's state-holder tests about a quarter, light
# test files a few per cent. The headers come
# first in every file, so a file that forgets to include one of them still
# compiles here: -DTAVRO_PRECOMPILED_HEADERS=OFF checks that each includes
# what it uses.
#
# clang (the fuzz preset) writes the absolute paths of a precompiled header's
# sources into it, so every file compiled against one would get another
# compiler cache key in each clone, and a clone elsewhere (CI's) would
# compile them all again: there they are off by default. Measured on the
# fuzz preset's two libraries that have one, back to back: their batches
# took 3.5 CPU-minutes with it and 3.1 without, and with it all of them
# missed the cache in a second clone.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(precompiled_headers_default OFF)
else()
  set(precompiled_headers_default ON)
endif()
option(TAVRO_PRECOMPILED_HEADERS "Precompile the headers that the test programs and the application's libraries share"
  ${precompiled_headers_default})
set(TAVRO_COMMON_HEADERS <nlohmann/json.hpp>
  <algorithm> <atomic> <chrono> <cmath> <coroutine> <deque> <filesystem> <fstream> <functional> <map>
  <memory> <mutex> <optional> <random> <ranges> <set> <sstream> <stdexcept> <string> <string_view>
  <thread> <unordered_map> <variant> <vector>)
set(TAVRO_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> ${TAVRO_COMMON_HEADERS})
set(TAVRO_GTK_TEST_HEADERS ${TAVRO_TEST_HEADERS} <gtkmm.h>)
# The declarations of the test programs' build paths, the shared precompiled
# headers' last entry (written by TavroBuildPaths.cmake).
set(TAVRO_SHARED_BUILD_PATHS_HEADER ${CMAKE_BINARY_DIR}/build-paths/tavro_test_build_paths.hpp)

# tavro_library_headers(target [GTK] [HEADERS header...]): the target's
# files, already compiled in unity batches, still parse JSON, the standard
# library and (GTK) gtkmm once a batch; precompiled once for the target,
# they load in a fraction of that. HEADERS precompiles only the headers it
# names, for a library whose files share fewer. A library that has build
# paths gets them as its precompiled header's last entry
# (TavroBuildPaths.cmake). Off with TAVRO_PRECOMPILED_HEADERS.
function(tavro_library_headers target)
  cmake_parse_arguments(H "GTK" "" "HEADERS" ${ARGN})
  if(NOT TAVRO_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers ${TAVRO_COMMON_HEADERS})
  if(H_HEADERS)
    set(headers ${H_HEADERS})
  endif()
  if(H_GTK)
    list(APPEND headers <gtkmm.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# _tavro_test_headers(program kind): program takes the precompiled headers
# of its kind ("test" or "gtk_test"), settled at the end of configuring.
function(_tavro_test_headers program kind)
  if(NOT TAVRO_PRECOMPILED_HEADERS)
    return()
  endif()
  set(maker tavro_${kind}_headers)
  if(NOT TARGET ${maker})
    # A program, not a library, so that it compiles with the test programs'
    # options (position-independent executable code).
    add_executable(${maker} EXCLUDE_FROM_ALL ${TAVRO_CMAKE_DIR}/test_headers.cpp)
    set_target_properties(${maker} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(kind STREQUAL "gtk_test")
      target_link_libraries(${maker} PRIVATE tavro_gtk_test_main GTest::gmock)
      target_precompile_headers(${maker} PRIVATE ${TAVRO_GTK_TEST_HEADERS})
    else()
      target_link_libraries(${maker} PRIVATE GTest::gmock_main)
      target_precompile_headers(${maker} PRIVATE ${TAVRO_TEST_HEADERS})
    endif()
    # Named through the include path, so that the header's text holds no
    # path and stays the same in every clone.
    cmake_path(GET TAVRO_SHARED_BUILD_PATHS_HEADER FILENAME name)
    target_precompile_headers(${maker} PRIVATE <${name}>)
  endif()
  # The declarations' folder, for the header and for a file of the program
  # that reads its text (one the precompiled header would not serve).
  cmake_path(GET TAVRO_SHARED_BUILD_PATHS_HEADER PARENT_PATH folder)
  target_include_directories(${maker} PRIVATE ${folder})
  target_include_directories(${program} PRIVATE ${folder})
  # A precompiled header serves only files compiled with its options. Most
  # test programs get -pthread from GLib's flags; all of them and the header
  # take it, so that they share one.
  target_compile_options(${maker} PRIVATE -pthread ${TAVRO_TEST_OPTIONS})
  target_compile_options(${program} PRIVATE -pthread)
  set_property(TARGET ${program} PROPERTY TAVRO_SHARED_HEADERS ${maker})
endfunction()

# _tavro_test_programs(out): the test programs that take shared
# precompiled headers.
function(_tavro_test_programs out)
  _tavro_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(programs)
  foreach(target IN LISTS targets)
    get_target_property(maker ${target} TAVRO_SHARED_HEADERS)
    if(maker)
      list(APPEND programs ${target})
    endif()
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

# tavro_test_objects(target...): object libraries of test code that test
# programs link (a language's checks, say) compile as those programs do:
# without optimisation, as position-independent executable code, and on
# their shared precompiled headers, instead of parsing GoogleTest's and the
# standard library's headers again in every file (measured cold on two
# cores, the release preset's language checks and the three checks they
# share: 118 CPU-seconds become 93).
function(tavro_test_objects)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE -fPIE ${TAVRO_TEST_OPTIONS})
    _tavro_test_headers(${target} test)
  endforeach()
endfunction()

# A test file compiled with options of its own (another optimisation level,
# no sanitizers) could not use a precompiled header made with the program's
# options: it includes its headers itself.
function(_tavro_test_files_with_own_options)
  _tavro_test_programs(programs)
  foreach(program IN LISTS programs)
    _tavro_source_files(${program} sources)
    foreach(source IN LISTS sources)
      get_source_file_property(options ${source} TARGET_DIRECTORY ${program} COMPILE_OPTIONS)
      if(options)
        set_source_files_properties(${source} TARGET_DIRECTORY ${program} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# Once every folder has declared its targets and the build paths have been
# handed over: a program with no precompiled headers of its own reuses the
# shared ones; one with its own puts the shared ones first.
function(_tavro_settle_test_headers)
  _tavro_test_programs(programs)
  foreach(program IN LISTS programs)
    get_target_property(maker ${program} TAVRO_SHARED_HEADERS)
    get_target_property(own ${program} PRECOMPILE_HEADERS)
    if(own)
      get_target_property(shared ${maker} PRECOMPILE_HEADERS)
      set_property(TARGET ${program} PROPERTY PRECOMPILE_HEADERS ${shared} ${own})
    else()
      target_precompile_headers(${program} REUSE_FROM ${maker})
    endif()
  endforeach()
endfunction()

# A test program of this many files or more compiles them in unity batches
# (see tavro_unity_build): a test file's own code is small beside what every
# file of a program compiles again (the program's headers, and GoogleTest's
# and GoogleMock's templates instantiated and optimised once a file): the
# application's test programs compile in 35 to 45 per cent less CPU time
# batched, the libraries' lighter ones about the same. A program of a few
# files gains as much where they share heavy headers: measured cold on two
# cores, the release preset's 37 programs of two to seven files took 407
# CPU-seconds file by file and 175 batched (the application's AI tests 41
# and 13, the small voice's asset tests 43 and 6). Names at file
# scope then share a batch with the program's other files: a helper, fixture
# or table in an anonymous namespace is named after what it is, and a helper
# that several files need lives once in the program's shared test header.
set(TAVRO_TEST_UNITY_MIN_FILES 2 CACHE STRING "Test programs of this many files or more compile in unity batches")
# Test files are edited one at a time and compile without optimisation, so
# their batches can be three times a library's: measured on the state
# holders' tests, three batches of eight took 112 CPU-seconds and one of 24
# took 85 (about 2 GB of memory, which .ci/run allows for in its job count).
set(TAVRO_TEST_UNITY_BATCH_SIZE 24 CACHE STRING "Files per unity batch of a test program")

# tavro_test(name SOURCES ... [LIBS ...] [LABELS unit|gtk|slow ...] [UNITY|NO_UNITY] [PREFIX text] [THREADS]
#            [ONE_THREAD filter] [TOGETHER suite ...] [LEAKS_AT_EXIT])
# One GoogleTest executable whose cases CTest discovers one by one. A
# program of TAVRO_TEST_UNITY_MIN_FILES files or more compiles in unity
# batches; UNITY batches a smaller one, NO_UNITY keeps a program's files
# apart (and SKIP_UNITY_BUILD_INCLUSION one file, see tavro_unity_build).
# THREADS marks a program whose tests start threads: a ThreadSanitizer build
# builds and runs only those (and the TAVRO_LINKED_TESTS it names), since in
# a program that runs on one thread it has nothing to find. ONE_THREAD names,
# as a GoogleTest filter, the tests of such a program that run on one thread
# alone (a file reader over a long table, say): that build leaves them out.
# TOGETHER names suites (as GoogleTest filters, "Table/Suite.*") whose cases
# share one slow setup made for the whole suite, each case leaving it as it
# found it, or make their own but would each pay a process's start (a
# display, a window manager, GTK's start): each runs as one CTest test named
# after the suite, in one process, where a process a case made the setup
# again for every case (the journeys' table of routes started the program
# twenty times, 16 of its 44 seconds). A failed case still fails the test by
# its own name. LEAKS_AT_EXIT marks a program that ends with work still
# posted to its loop (a save's completion, a state holder's closing that
# awaits it), which LeakSanitizer would take for leaks: under
# AddressSanitizer it is checked for memory errors alone.
# With tests off the target is still declared, outside the default build, so
# that a folder may go on configuring it.
function(tavro_test name)
  cmake_parse_arguments(T "UNITY;NO_UNITY;THREADS;LEAKS_AT_EXIT" "PREFIX;ONE_THREAD" "SOURCES;LIBS;LABELS;TOGETHER"
    ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # Programs that show widgets start GTK in their main, before any fixture.
  set(main GTest::gtest_main)
  set(headers test)
  set(window_test NO)
  if("gtk" IN_LIST T_LABELS)
    set(window_test YES)
  endif()
  if(window_test AND TARGET tavro_gtk_test_main)
    set(main tavro_gtk_test_main)
    set(headers gtk_test)
  endif()
  add_executable(${name} ${T_SOURCES})
  _tavro_test_headers(${name} ${headers})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} tavro_test_rules GTest::gmock ${main})
  target_compile_options(${name} PRIVATE ${TAVRO_TEST_OPTIONS})
  tavro_warnings(${name})
  set(files ${T_SOURCES})
  list(FILTER files INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  list(LENGTH files file_count)
  if(T_UNITY OR (NOT T_NO_UNITY AND file_count GREATER_EQUAL TAVRO_TEST_UNITY_MIN_FILES))
    tavro_unity_build(${name})
    if(TAVRO_UNITY_BUILD)
      set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TAVRO_TEST_UNITY_BATCH_SIZE})
    endif()
  endif()
  tavro_linked_only(linked)
  set(unthreaded_under_tsan NO)
  if(TAVRO_SANITIZE MATCHES "thread" AND NOT T_THREADS AND NOT name IN_LIST TAVRO_LINKED_TESTS)
    set(unthreaded_under_tsan YES)
  endif()
  if(NOT TAVRO_TESTS OR (linked AND NOT name IN_LIST TAVRO_LINKED_TESTS) OR unthreaded_under_tsan)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  if(linked)
    # A chosen program of a linked folder joins the default build.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL OFF)
  endif()
  # A program run under the sanitizers carries that label alone (discovery
  # keeps one label a test, see below).
  if(name IN_LIST TAVRO_SANITIZED_TESTS)
    set(T_LABELS sanitized)
    add_dependencies(tavro_sanitized_tests ${name})
  elseif(name IN_LIST TAVRO_ASAN_WINDOW_TESTS)
    set(T_LABELS asan-windows)
    add_dependencies(tavro_asan_window_tests ${name})
  endif()
  # Each test that drives a window gets a display of its own (CTest runs a
  # target's tests through its emulator), so they run side by side.
  if(window_test)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${TAVRO_OWN_DISPLAY})
  endif()
  # The time limit goes first: discovery writes the properties out as one
  # flat list, so a second label would be read as a property name.
  # PREFIX keeps apart programs built from one test source (one per
  # language, say), whose tests would otherwise share their names.
  # The value of a parameterised case stays out of its name: printed as
  # bytes, it would hold heap addresses and change from build to build.
  # Cases are named by their generators from their own fields instead.
  set(left_out ${T_TOGETHER})
  if(TAVRO_SANITIZE MATCHES "thread" AND T_ONE_THREAD)
    list(APPEND left_out ${T_ONE_THREAD})
  endif()
  set(filter "*")
  if(left_out)
    list(JOIN left_out ":" left_out)
    set(filter "-${left_out}")
  endif()
  # The desktop libraries a window test loads leak what cmake/lsan-gtk.supp
  # suppresses, and are built without frame pointers: matching their leaks
  # needs stacks unwound in full at every allocation, which makes a program
  # that allocates much several times slower. Only window tests whose leaks
  # are looked for pay for it.
  set(environment)
  if(TAVRO_SANITIZE MATCHES "address" AND T_LEAKS_AT_EXIT)
    set(environment ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=string_append::detect_leaks=0")
  elseif(TAVRO_SANITIZE MATCHES "address" AND window_test)
    set(environment ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${T_PREFIX}"
    TEST_FILTER "${filter}"
    NO_PRETTY_TYPES NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${TAVRO_TEST_TIMEOUT} LABELS "${T_LABELS}" ${environment}
    DISCOVERY_TIMEOUT 60)
  # A window test's emulator prefixes the command here too.
  foreach(suite IN LISTS T_TOGETHER)
    string(REGEX REPLACE "\\.\\*$" "" suite_name "${suite}")
    add_test(NAME "${T_PREFIX}${suite_name}" COMMAND ${name} "--gtest_filter=${suite}")
    set_tests_properties("${T_PREFIX}${suite_name}" PROPERTIES TIMEOUT ${TAVRO_TEST_TIMEOUT} LABELS "${T_LABELS}"
      ${environment})
  endforeach()
endfunction()

# tavro_missing_tool_test(name MESSAGE text [LABELS ...]): stands in for a
# test that cannot be built or run because an outside program or library was
# not found when configuring, so that its absence fails the suite (see
# cmake/missing-tool) instead of leaving the test out unseen.
function(tavro_missing_tool_test name)
  cmake_parse_arguments(M "" "MESSAGE" "LABELS" ${ARGN})
  tavro_linked_only(linked)
  if(NOT TAVRO_TESTS OR linked)
    return()
  endif()
  if(NOT M_LABELS)
    set(M_LABELS unit)
  endif()
  add_test(NAME ${name} COMMAND ${TAVRO_MISSING_TOOL} "${M_MESSAGE}")
  set_tests_properties(${name} PROPERTIES LABELS "${M_LABELS}" SKIP_RETURN_CODE 77 TIMEOUT ${TAVRO_TEST_TIMEOUT})
endfunction()

# tavro_output_test(name PASS regex COMMAND program args...): a command-line
# test that passes when the program's output matches the expression and it
# exits with status 0 (an expression alone would let a failing exit pass).
function(tavro_output_test name)
  cmake_parse_arguments(O "" "PASS" "COMMAND" ${ARGN})
  tavro_linked_only(linked)
  if(NOT TAVRO_TESTS OR linked)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${TAVRO_EXIT_STATUS} ${O_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT ${TAVRO_TEST_TIMEOUT}
    PASS_REGULAR_EXPRESSION "${O_PASS}" FAIL_REGULAR_EXPRESSION "tavro test: exited with status")
endfunction()

# tavro_source_paths(SOURCES file... DEFINITIONS NAME="value"...): hands
# paths of this build (fixtures, helper programs) to the few sources that use
# them; like every path definition, they leave the compile line at the end of
# configuring (see TavroBuildPaths.cmake).
function(tavro_source_paths)
  cmake_parse_arguments(P "" "" "SOURCES;DEFINITIONS" ${ARGN})
  set_property(SOURCE ${P_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS ${P_DEFINITIONS})
endfunction()

# tavro_benchmark(name SOURCES ... [LIBS ...]): a Google Benchmark program,
# run by hand. The bench preset builds them all (target tavro_benchmarks);
# the release preset, which the tests use, leaves them out.
add_custom_target(tavro_benchmarks)
function(tavro_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  if(NOT TAVRO_BENCHMARKS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  add_dependencies(tavro_benchmarks ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main tavro_test_rules)
  tavro_warnings(${name})
endfunction()

# tavro_fuzzer(name SOURCES ... [LIBS ...] [CORPUS dir] [RUN option...]): a
# fuzz target. The fuzz preset (clang, TAVRO_FUZZERS) builds it with
# libFuzzer for scripts/fuzz, which fuzzes it for as long as it is given;
# the sanitizer build (TAVRO_FUZZ_REPLAYS) builds it with a plain main that
# runs inputs once each, and the test suite replays the corpus through it
# there, under AddressSanitizer and UndefinedBehaviorSanitizer. RUN holds
# the options both pass (a dictionary, say). Without CORPUS, tests of its
# own replay their inputs through it (tavro_fuzz_replay). The fuzz-syntax
# preset, which ./tavro test builds, is the fuzz preset with clang reading
# every source (-fsyntax-only) and no object or program made.
function(tavro_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS;RUN" ${ARGN})
  if(TAVRO_FUZZERS)
    add_executable(${name} ${F_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tavro_fuzzers ${name})
  elseif(TAVRO_FUZZ_REPLAYS)
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE tavro_fuzz_replay_main)
    add_dependencies(tavro_sanitized_tests ${name})
  else()
    return()
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  tavro_warnings(${name})
  if(F_CORPUS)
    tavro_fuzz_replay(${name} ${name} CORPUS ${F_CORPUS} RUN ${F_RUN})
  endif()
endfunction()

# tavro_fuzz_replay(test target CORPUS dir [RUN option...]): the test that
# replays the corpus through the fuzz target (under libFuzzer, -runs=0 reads
# every input once and writes nothing), and the line scripts/fuzz reads to
# fuzz it: the target, its corpus and its options, in fuzz/targets.txt.
function(tavro_fuzz_replay test target)
  cmake_parse_arguments(F "" "CORPUS" "RUN" ${ARGN})
  add_test(NAME ${test}
    COMMAND $<TARGET_FILE:${target}> -runs=0 -timeout=10 -rss_limit_mb=2048 ${F_RUN} ${F_CORPUS})
  set_tests_properties(${test} PROPERTIES LABELS "fuzz;sanitized" TIMEOUT ${TAVRO_TEST_TIMEOUT})
  list(JOIN F_RUN " " run)
  set_property(GLOBAL APPEND PROPERTY TAVRO_FUZZ_TARGETS "${test}\t$<TARGET_FILE:${target}>\t${F_CORPUS}\t${run}")
endfunction()

# Writes fuzz/targets.txt once every folder has declared its fuzz targets.
function(_tavro_write_fuzz_targets)
  get_property(lines GLOBAL PROPERTY TAVRO_FUZZ_TARGETS)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz/targets.txt CONTENT "${text}\n")
endfunction()
if(TAVRO_FUZZERS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tavro_write_fuzz_targets)
endif()

# tavro_c_library_exports(target MAP version-script EXPORTS expected-list)
# A shared library with a C interface exports exactly the functions its
# version script names; a test compares the library's dynamic symbols with
# the expected list, one name a line, sorted.
function(tavro_c_library_exports target)
  cmake_parse_arguments(C "" "MAP;EXPORTS" "" ${ARGN})
  target_link_options(${target} PRIVATE -Wl,--version-script=${C_MAP})
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${C_MAP})
  if(TAVRO_TESTS AND C_EXPORTS)
    add_test(NAME ${target}_exports
      COMMAND sh -c "nm -D --defined-only \"$0\" | awk '{print $3}' | LC_ALL=C sort | diff -u \"$1\" -"
        $<TARGET_FILE:${target}> ${C_EXPORTS})
    set_tests_properties(${target}_exports PROPERTIES LABELS unit TIMEOUT ${TAVRO_TEST_TIMEOUT})
  endif()
endfunction()
