# Common settings for every target of our own: warnings as errors, sanitizers when asked.
function(olvane_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wconversion -Wno-sign-conversion -Werror)
  # GCC 12 at -O3 reports `"literal" + std::string` as an overlapping copy (a false positive).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(OLVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# olvane_library(name SOURCES ... DEPS ...)
function(olvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  olvane_target_defaults(${name})
endfunction()

# olvane_test(name SOURCES ... DEPS ... [OWN_MAIN] [PREFIX p]): one gtest executable, its cases discovered by
# ctest. OWN_MAIN: the sources bring their own main() (the Qt tests make their application there).
function(olvane_test name)
  # PREFIX names the tests of an executable that runs tests of another one in other conditions.
  # SCALED runs its cases again on desktops scaled to 150 % and 200 % (`--dpi=144`, `--dpi=192`).
  # RESOURCE_LOCK: the cases of executables naming the same lock never run at once.
  # PROPERTIES: more test properties, after the defaults (a TIMEOUT there wins).
  cmake_parse_arguments(ARG "OWN_MAIN;SCALED" "PREFIX;RESOURCE_LOCK" "SOURCES;DEPS;LABELS;PROPERTIES"
                        ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} olvane_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  olvane_target_defaults(${name})
  target_compile_definitions(${name} PRIVATE OLVANE_BUILD_DIR="${PROJECT_BINARY_DIR}")
  # The leak suppressions travel with each test (and the programs it starts), so that a plain
  # ctest and scripts/test judge leaks alike. The time limit only catches a hang: on a loaded
  # machine the cases that start our programs take minutes.
  # Where nothing can grey the screen, the tests' programs grey a simulated display they read.
  set(properties TIMEOUT 600 ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/sanitizers/lsan.supp:print_suppressions=0"
      ENVIRONMENT_MODIFICATION "OLVANE_SIMULATED_DISPLAY=set:1")
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    # The lock names the desktop the cases start: a label, and a target that builds only those
    # (`scripts/test --only <lock>`).
    list(APPEND ARG_LABELS ${ARG_RESOURCE_LOCK})
    if(NOT TARGET tests-${ARG_RESOURCE_LOCK})
      add_custom_target(tests-${ARG_RESOURCE_LOCK})
    endif()
    add_dependencies(tests-${ARG_RESOURCE_LOCK} ${name})
  endif()
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  list(APPEND properties ${ARG_PROPERTIES})
  # An empty TEST_PREFIX warns from CMake 3.30 on: give it only when there is one.
  set(prefix)
  if(ARG_PREFIX)
    set(prefix TEST_PREFIX "${ARG_PREFIX}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 ${prefix} PROPERTIES ${properties})
  if(ARG_SCALED)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 TEST_PREFIX "${ARG_PREFIX}Ratio1.5."
                         EXTRA_ARGS --dpi=144 PROPERTIES ${properties})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 TEST_PREFIX "${ARG_PREFIX}Ratio2."
                         EXTRA_ARGS --dpi=192 PROPERTIES ${properties})
  endif()
endfunction()

# olvane_module(name SOURCES ... [DEPS ...] [OPENED_BY target]): a shared object of ours that
# `target` opens through platform::LoadableModule. Its GNU build ID is written after each link
# into <name>_build_id.h, which `target` may include: it defines <NAME>_BUILD_ID, the only build
# the loader takes. The header changes only with the module, so nothing else is rebuilt for it.
function(olvane_module name)
  cmake_parse_arguments(ARG "" "OPENED_BY" "SOURCES;DEPS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -Wl,--build-id=sha1)
  olvane_target_defaults(${name})
  if(NOT ARG_OPENED_BY)
    return()
  endif()
  if(NOT CMAKE_READELF)
    message(FATAL_ERROR "readelf est nécessaire pour lire l’identifiant de construction de ${name}")
  endif()
  string(TOUPPER "${name}_BUILD_ID" macro)
  set(header "${CMAKE_CURRENT_BINARY_DIR}/${name}_build_id.h")
  add_custom_command(OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" "-DREADELF=${CMAKE_READELF}" "-DMODULE=$<TARGET_FILE:${name}>"
            "-DHEADER=${header}" "-DMACRO=${macro}" -P "${PROJECT_SOURCE_DIR}/cmake/ModuleBuildId.cmake"
    DEPENDS ${name} "${PROJECT_SOURCE_DIR}/cmake/ModuleBuildId.cmake"
    VERBATIM)
  target_sources(${ARG_OPENED_BY} PRIVATE "${header}")
  target_include_directories(${ARG_OPENED_BY} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# olvane_wayland_protocols(name TEXT...): a static library of the client code wayland-scanner writes
# for each protocol's XML text, its headers (<protocol>-client-protocol.h) on the library's
# include path. The scanner's C is built apart from our C++ warnings.
function(olvane_wayland_protocols name)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(outputs)
  foreach(text ${ARGN})
    get_filename_component(protocol ${text} NAME_WE)
    add_custom_command(
      OUTPUT ${generated}/${protocol}-client-protocol.h ${generated}/${protocol}-protocol.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
      COMMAND ${WAYLAND_SCANNER} client-header ${text} ${generated}/${protocol}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER} private-code ${text} ${generated}/${protocol}-protocol.c
      DEPENDS ${text} VERBATIM)
    list(APPEND outputs ${generated}/${protocol}-protocol.c
         ${generated}/${protocol}-client-protocol.h)
  endforeach()
  add_library(${name} STATIC ${outputs})
  target_include_directories(${name} SYSTEM PUBLIC ${generated})
  target_link_libraries(${name} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
