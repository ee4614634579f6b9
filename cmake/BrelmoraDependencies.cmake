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

if(BRELMORA_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BRELMORA_BENCH)
  find_package(benchmark REQUIRED)
endif()
