# Every library the platform layer stands on. The packages come from
# scripts/dependencies.txt, which run.sh and test.sh install.
set(CMAKE_FIND_PACKAGE_PREFER_CONFIG ON)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGL)
find_package(OpenGL REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(Threads REQUIRED)
# Joysticks and force feedback: only its joystick and haptic subsystems.
find_package(SDL2 REQUIRED)
set(CMAKE_FIND_PACKAGE_PREFER_CONFIG OFF)
# Sound output and WAV reading.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Background music from MIDI files.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
# AVI capture: the container writer (raw frames need no codec).
pkg_check_modules(AVFORMAT REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)
# The X connection Qt's windows live on: where the window manager's drags of
# their frames show, and where an owned window's owner is named again.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
# Spoken commands: the decoder and its US English model. Debian's .pc file
# names an include folder that does not exist, which an imported target
# refuses, so the target is made from the existing folders only.
pkg_check_modules(POCKETSPHINX REQUIRED pocketsphinx sphinxbase)
pkg_get_variable(POCKETSPHINX_MODEL_DIR pocketsphinx modeldir)
set(POCKETSPHINX_EXISTING_INCLUDE_DIRS)
foreach(dir ${POCKETSPHINX_INCLUDE_DIRS})
  if(EXISTS ${dir})
    list(APPEND POCKETSPHINX_EXISTING_INCLUDE_DIRS ${dir})
  endif()
endforeach()
add_library(brelmora_pocketsphinx INTERFACE)
target_include_directories(brelmora_pocketsphinx SYSTEM INTERFACE ${POCKETSPHINX_EXISTING_INCLUDE_DIRS})
target_link_libraries(brelmora_pocketsphinx INTERFACE ${POCKETSPHINX_LINK_LIBRARIES})

if(BRELMORA_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BRELMORA_BENCH)
  find_package(benchmark REQUIRED)
endif()
