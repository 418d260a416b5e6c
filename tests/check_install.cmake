# The installed tree, end to end: installs the built project into a scratch
# prefix, then
#   - runs the installed `tuka demo` (when the tool is built), which must find
#     the installed library through its own run path, with no LD_LIBRARY_PATH;
#   - builds the examples on their own against the prefix with
#     find_package(DLL_TUKA), and runs them;
#   - builds the fix example with the compiler alone, flags from the installed
#     pkg-config file, and runs it;
#   - imports the installed Python package from the prefix's Python path and
#     fixes an example with it (when PYTHON names the interpreter).
# Given BUILD_DIR, SOURCE_DIR, GENERATOR, C_COMPILER, PKG_CONFIG (may be
# empty: that part is then skipped with a note), WITH_TOOL (ON/OFF) and
# PYTHON (may be empty) with PYTHON_DIR, the package's folder in the prefix.
set(scratch ${BUILD_DIR}/install-check)
set(prefix ${scratch}/prefix)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch}/demo)

function(run)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "WORKING_DIRECTORY;OUTPUT" "")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${scratch})
  endif()
  execute_process(COMMAND ${arg_UNPARSED_ARGUMENTS} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${arg_UNPARSED_ARGUMENTS}\n${out}\n${err}")
  endif()
  if(arg_OUTPUT)
    set(${arg_OUTPUT} "${out}" PARENT_SCOPE)
  endif()
endfunction()

# The run path must not lean on the environment.
unset(ENV{LD_LIBRARY_PATH})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

file(GLOB_RECURSE pc_files ${prefix}/*/DLL_TUKA.pc)
file(GLOB_RECURSE cmake_configs ${prefix}/*/DLL_TUKAConfig.cmake)
if(NOT EXISTS ${prefix}/include/DLL_TUKA.h OR NOT pc_files OR NOT cmake_configs)
  message(FATAL_ERROR "incomplete install in ${prefix}: header, DLL_TUKA.pc and "
                      "DLL_TUKAConfig.cmake expected")
endif()

if(PYTHON)
  set(ENV{PYTHONPATH} ${prefix}/${PYTHON_DIR})
  run(${PYTHON} -c "import tuka; assert tuka.__file__.startswith('${prefix}/'), tuka.__file__; \
print(tuka.fix('${SOURCE_DIR}/examples/scenarios/two_satellites_measured.json')['export'])"
      OUTPUT python_out)
  unset(ENV{PYTHONPATH})
  if(NOT python_out STREQUAL "TwoStar_DTFO_DW")
    message(FATAL_ERROR "the installed Python package did not fix:\n${python_out}")
  endif()
endif()

if(WITH_TOOL)
  run(${prefix}/bin/tuka demo WORKING_DIRECTORY ${scratch}/demo OUTPUT demo_out)
  if(NOT demo_out MATCHES "truth" OR NOT EXISTS ${scratch}/demo/tuka-demo/two_satellites.svg)
    message(FATAL_ERROR "the installed tuka demo did not fix and write its maps:\n${demo_out}")
  endif()
endif()

set(example_build ${scratch}/example)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${example_build} -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${example_build})
run(${example_build}/trace_lines)
run(${example_build}/fix_emitter)

if(PKG_CONFIG)
  list(GET pc_files 0 pc_file)
  get_filename_component(pc_dir ${pc_file} DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})
  run(${PKG_CONFIG} --cflags DLL_TUKA OUTPUT cflags)
  run(${PKG_CONFIG} --libs DLL_TUKA OUTPUT libs)
  run(${PKG_CONFIG} --variable=libdir DLL_TUKA OUTPUT libdir)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  run(${C_COMPILER} -std=c99 ${cflags} ${SOURCE_DIR}/examples/fix_emitter.c
      ${SOURCE_DIR}/examples/host_model.c ${libs} -lm -Wl,-rpath,${libdir}
      -o ${scratch}/fix_emitter_pkgconfig)
  run(${scratch}/fix_emitter_pkgconfig OUTPUT fix_out)
  if(NOT fix_out MATCHES "fix1 +[0-9]")
    message(FATAL_ERROR "the pkg-config build of fix_emitter printed no fix:\n${fix_out}")
  endif()
else()
  message(STATUS "pkg-config not found: the build without CMake was not tried")
endif()
message(STATUS "the installed tree in ${prefix} runs the tool and builds its hosts")
