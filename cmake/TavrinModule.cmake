# Helpers that keep each module's CMakeLists.txt to a few lines.
#
#   tavrin_add_module(core
#       SOURCES Document.cpp Document.h ...
#       PUBLIC Qt6::Core
#       PRIVATE SQLite::SQLite3)
#
# makes the static library tavrin_<name> (alias Tavrin::<name>), with includes rooted at src/.

function(tavrin_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(target tavrin_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(Tavrin::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# tavrin_add_test(tst_Document SOURCES tst_Document.cpp LIBS Tavrin::core [RENDER])
#
# One Qt Test executable registered with CTest. Tests run offscreen with their own runtime
# folder; each test has its own home, configuration and data folders under the build tree, so
# no test reads the user's settings or another test's. RENDER tests need OpenGL or QRhi and run
# under xvfb-run with Mesa.
function(tavrin_add_test name)
  cmake_parse_arguments(ARG "RENDER" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ARG_RENDER)
    add_test(NAME ${name}
      COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  set(home ${CMAKE_BINARY_DIR}/test-homes/${name})
  file(MAKE_DIRECTORY ${home}/home ${home}/config ${home}/data)
  set(env "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime" "TAVRIN_NO_ANALYTICS=1"
          "TAVRIN_DISABLE_MCP=1" "TAVRIN_NO_STARTUP_DIALOGS=1"
          "HOME=${home}/home" "XDG_CONFIG_HOME=${home}/config" "XDG_DATA_HOME=${home}/data")
  if(NOT ARG_RENDER)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
