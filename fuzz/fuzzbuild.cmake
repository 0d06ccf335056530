# The fuzz build: configured on its own build folder with clang (scripts/fuzz.sh does it). Our
# code is instrumented for libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer; Qt and
# protobuf are Debian's. Only the folders the targets reach are built.
option(KIV_FUZZ "Build the fuzz targets and only the code they reach (clang, libFuzzer)" OFF)
if(NOT KIV_FUZZ)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KIV_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++-14")
endif()

set(KIV_FUZZ_DIRS
    KivQtLogger
    common/KivQtCommonLib
    public
    KivDaemon/KivDaemonLib
    KivDaemon/KivDaemonConnectLib
    gui
    KivDesktopCapturer)

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
