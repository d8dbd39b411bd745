# Paths of this build (fixtures, helper programs, libraries a test loads)
# reach the code as compile definitions, e.g.
#   target_compile_definitions(foo_test PRIVATE FOO_LIBRARY="$<TARGET_FILE:foo>")
# Written on the compile line, such a path would give every file that carries
# it another compiler cache key in each clone of the repository, so a clone
# in another folder could not reuse this one's objects. At the end of
# configuring, every definition whose value names a place in the source or
# build folder, or a built file, is therefore taken off the compile line:
#
# - a generated source per target defines the values as C strings, each
#   under a symbol of its own; it is the only file that differs from clone to
#   clone, and it is tiny;
# - a generated header, given to every file of the target before anything
#   else (-include, or as the last header of the target's precompiled
#   header, since nothing may come before that), declares those symbols at
#   global scope and names each definition after its symbol. It holds names
#   and no paths, so its text is the same in every clone.
# - a test program that reuses the shared precompiled headers (tavro_test)
#   finds its symbols declared there instead, in one header that declares
#   those of every such program, and each definition is named after its
#   symbol on the compile line, which then holds a name and no path. So
#   these programs compile no precompiled header of their own: one cost as
#   much as several of a program's files.
#
# The values are then ordinary `const char*` at run time; code that needed a
# string literal (concatenation of literals) would not compile, and none does.

function(_tavro_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tavro_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# _tavro_source_files(target out): the target's source files as absolute
# paths, leaving out those given by generator expressions.
function(_tavro_source_files target out)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      list(APPEND files ${source})
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# _tavro_split_build_paths(definitions kept moved): sorts a definition list
# into the ones that stay on the compile line and the NAME=value pairs of
# paths that move off it.
function(_tavro_split_build_paths definitions kept_out moved_out)
  set(kept)
  set(moved)
  foreach(definition IN LISTS definitions)
    if(definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=\"(.*)\"$")
      set(name ${CMAKE_MATCH_1})
      set(value ${CMAKE_MATCH_2})
      string(FIND "${value}" "${CMAKE_SOURCE_DIR}" in_source)
      string(FIND "${value}" "${CMAKE_BINARY_DIR}" in_build)
      string(FIND "${value}" "$<TARGET_FILE" built_file)
      if(in_source GREATER -1 OR in_build GREATER -1 OR built_file GREATER -1)
        list(APPEND moved "${name}=${value}")
        continue()
      endif()
    endif()
    list(APPEND kept "${definition}")
  endforeach()
  set(${kept_out} "${kept}" PARENT_SCOPE)
  set(${moved_out} "${moved}" PARENT_SCOPE)
endfunction()

# _tavro_write_precompiled_header(file text target...): writes a generated
# header that the targets precompile. To preprocess a precompiled header's
# build, as the compiler cache does to key it, GCC reads the one already
# built in that place instead of its headers, so after the text changed the
# cache could hand back an earlier build's result for the old text: the
# targets' precompiled headers then go first, and build again from the text.
function(_tavro_write_precompiled_header file text)
  if(EXISTS ${file})
    file(READ ${file} written)
    if(NOT written STREQUAL text)
      foreach(target IN LISTS ARGN)
        get_target_property(folder ${target} BINARY_DIR)
        file(GLOB built ${folder}/CMakeFiles/${target}.dir/cmake_pch*.gch)
        if(built)
          file(REMOVE ${built})
        endif()
      endforeach()
    endif()
  endif()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()

function(_tavro_hand_over_target_paths target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  set(paths)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(definitions)
    _tavro_split_build_paths("${definitions}" kept moved)
    if(moved)
      set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${kept}")
      list(APPEND paths ${moved})
    endif()
  endif()
  _tavro_source_files(${target} sources)
  foreach(source IN LISTS sources)
    get_source_file_property(definitions ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    if(NOT definitions)
      continue()
    endif()
    _tavro_split_build_paths("${definitions}" kept moved)
    if(moved)
      # A file left with no definitions of its own has none set, so that it
      # may still join its target's unity batches.
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY COMPILE_DEFINITIONS ${kept})
      list(APPEND paths ${moved})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES paths)
  if(NOT paths)
    return()
  endif()

  string(MAKE_C_IDENTIFIER ${target} symbol_prefix)
  set(symbol_prefix "tavro_build_path_${symbol_prefix}_")
  set(header_text "// Generated: the paths of this build that ${target} uses, see cmake/TavroBuildPaths.cmake.\n#pragma once\n")
  set(source_text "// Generated: the paths of this build that ${target} uses, see cmake/TavroBuildPaths.cmake.\n")
  set(declarations)
  set(names)
  foreach(path IN LISTS paths)
    string(REGEX MATCH "^([^=]+)=(.*)$" unused "${path}")
    set(name ${CMAKE_MATCH_1})
    set(value ${CMAKE_MATCH_2})
    list(APPEND declarations "extern const char ${symbol_prefix}${name}[]")
    list(APPEND names "${name}=${symbol_prefix}${name}")
    string(APPEND header_text "extern const char ${symbol_prefix}${name}[];\n#define ${name} ${symbol_prefix}${name}\n")
    string(APPEND source_text "extern const char ${symbol_prefix}${name}[] = R\"tavro(${value})tavro\";\n")
  endforeach()
  set(generated ${CMAKE_BINARY_DIR}/build-paths/${target})
  _tavro_write_precompiled_header(${generated}.hpp "${header_text}" ${target})
  file(GENERATE OUTPUT ${generated}.cpp CONTENT "${source_text}")
  target_sources(${target} PRIVATE ${generated}.cpp)
  # The one file that differs between clones stays out of unity batches and
  # precompiled headers, so it costs no more than itself to compile.
  set_source_files_properties(${generated}.cpp TARGET_DIRECTORY ${target} PROPERTIES
    SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(shared ${target} TAVRO_SHARED_HEADERS)
  if(shared AND NOT own)
    # A test program on the shared precompiled headers: the symbols are
    # declared there (tavro_hand_over_build_paths), the names defined here.
    set_property(GLOBAL APPEND PROPERTY TAVRO_SHARED_BUILD_PATHS ${declarations})
    target_compile_definitions(${target} PRIVATE ${names})
  elseif(own)
    # A precompiled header is used only if nothing comes before it, so where
    # the target has one of its own the declarations join it, named through
    # the include path: the precompiled header's text then holds no path and
    # stays the same in every clone.
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/build-paths)
    set_property(TARGET ${target} APPEND PROPERTY PRECOMPILE_HEADERS "<${target}.hpp>")
  else()
    target_compile_options(${target} PRIVATE "SHELL:-include ${generated}.hpp")
    return()
  endif()
  # Files kept out of the precompiled header still get the declarations
  # (a file's properties are shared by the programs of its folder, so only
  # this target's compile of it includes this target's header).
  foreach(source IN LISTS sources)
    get_source_file_property(skipped ${source} TARGET_DIRECTORY ${target} SKIP_PRECOMPILE_HEADERS)
    if(skipped)
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
        "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,${target}>:-include${generated}.hpp>")
    endif()
  endforeach()
endfunction()

function(tavro_hand_over_build_paths)
  _tavro_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    _tavro_hand_over_target_paths(${target})
  endforeach()
  # The declarations of every test program on the shared precompiled
  # headers, which hold this file as their last (tavro_test): names only,
  # sorted, so its text is the same in every clone. A path added to or taken
  # from a test program rebuilds those headers.
  get_property(declarations GLOBAL PROPERTY TAVRO_SHARED_BUILD_PATHS)
  list(SORT declarations)
  set(text "")
  foreach(declaration IN LISTS declarations)
    string(APPEND text "${declaration};\n")
  endforeach()
  set(makers)
  foreach(maker IN ITEMS tavro_test_headers tavro_gtk_test_headers)
    if(TARGET ${maker})
      list(APPEND makers ${maker})
    endif()
  endforeach()
  _tavro_write_precompiled_header(${TAVRO_SHARED_BUILD_PATHS_HEADER}
    "// Generated: the paths of this build that the test programs use, see cmake/TavroBuildPaths.cmake.\n#pragma once\n${text}"
    ${makers})
endfunction()

# Runs once every folder has declared its targets.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavro_hand_over_build_paths)
