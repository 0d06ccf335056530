# Build options shared by every target of the suite.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

option(KIV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KIV_BUILD_TESTS "Build the tests (tests/) with everything else" ON)
option(KIV_BUILD_BENCHMARKS "Build the benchmarks (bench/)" ON)

# Everything lands in one self-contained folder: programs, libraries, Resources.
set(KIV_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KIV_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${KIV_BIN_DIR})
set(CMAKE_BUILD_RPATH "\$ORIGIN")
set(CMAKE_INSTALL_RPATH "\$ORIGIN")

# lld links the many large sanitizer executables in about half the CPU time and a third of the
# wall time of the default linker.
find_program(KIV_LLD ld.lld)
if(KIV_LLD)
    add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra)
add_compile_definitions(QT_DEPRECATED_WARNINGS QT_NO_FOREACH)
if(KIV_SANITIZE)
    # GCC leaves out-of-range float-to-integer casts out of "undefined"; light replies carry such numbers.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# kiv_add_library(NAME [HIDDEN] [INCLUDES dir ...] [LIBS ...] [EXCLUDE regex ...])
# A shared library made of every source below its folder but those EXCLUDE matches, so
# sub-folders can grow without touching the list; its folder and INCLUDES are its public
# include folders.
# HIDDEN builds it with hidden visibility, so that it exports only what its export macros mark,
# and adds NAMEInternal, a static library of the same objects, for the tests, benchmarks and
# fuzzers that reach its internal classes (a process takes one of the two, never both).
include(GenerateExportHeader)
function(kiv_add_library name)
    cmake_parse_arguments(ARG "HIDDEN" "" "LIBS;INCLUDES;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(pattern ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX ${pattern})
    endforeach()
    set(includes ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES} ${CMAKE_CURRENT_BINARY_DIR})
    if(NOT ARG_HIDDEN)
        add_library(${name} SHARED ${sources})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
        target_include_directories(${name} PUBLIC ${includes})
        return()
    endif()
    add_library(${name}Objects OBJECT ${sources})
    set_target_properties(${name}Objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${name}Objects PUBLIC ${ARG_LIBS})
    target_include_directories(${name}Objects PUBLIC ${includes})
    target_compile_definitions(${name}Objects PRIVATE ${name}_EXPORTS)
    add_library(${name} SHARED $<TARGET_OBJECTS:${name}Objects>)
    add_library(${name}Internal STATIC $<TARGET_OBJECTS:${name}Objects>)
    foreach(target ${name} ${name}Internal)
        target_link_libraries(${target} PUBLIC ${ARG_LIBS})
        target_include_directories(${target} PUBLIC ${includes})
    endforeach()
endfunction()

# kiv_use_test_header(TARGET)
# Every test, and every library of test code (its inline waits must be the tests' own), is
# compiled with tests/support/kivtrywaits.h first. Not precompiled: on a machine compiling several
# files at once, loading a precompiled header of Qt's test headers cost more than parsing them.
# Only the target's own sources: the generated file that gathers a target's moc output is
# empty for most tests, and parsing Qt's test headers for it cost every test two seconds.
function(kiv_use_test_header target)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    set_property(SOURCE ${sources} TARGET_DIRECTORY ${target} APPEND PROPERTY
                 COMPILE_OPTIONS -include ${PROJECT_SOURCE_DIR}/tests/support/kivtrywaits.h)
endfunction()

# kiv_private_test_dir(NAME VAR): the folder of the test's tmp/ and runtime/, which
# scripts/fresh-folders.sh empties before each run. Shared-memory blocks and local sockets are
# files in the runtime folder: a folder pair per test keeps parallel tests (and other checkouts'
# tests) out of each other's blocks. A socket's path holds at most 107 bytes, so the pair lies in
# /tmp under a short name made from the build folder and the test, however deep the checkout is.
function(kiv_private_test_dir name var)
    string(SHA1 key "${CMAKE_BINARY_DIR}/${name}")
    string(SUBSTRING ${key} 0 12 key)
    set(${var} /tmp/kivtest-${key} PARENT_SCOPE)
endfunction()

# kiv_add_test(NAME SOURCES a.cpp ... [LIBS ...] [LABELS unit|net|gui|e2e ...] [TIMEOUT s]
#              [XVFB] [SCREENS "-screen 0 1920x1080x24 ..."])
# Tests labelled net or e2e run inside the private test LAN. XVFB runs the test on a private X
# display with a window manager (scripts/xvfb.sh) instead of the offscreen platform; SCREENS
# replaces its default screen. The target kiv_tests builds every test.
function(kiv_add_test name)
    cmake_parse_arguments(ARG "XVFB" "TIMEOUT;SCREENS" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(NOT TARGET kiv_tests)
        add_custom_target(kiv_tests)
    endif()
    add_dependencies(kiv_tests ${name})
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    kiv_use_test_header(${name})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    set(command $<TARGET_FILE:${name}>)
    if(ARG_XVFB)
        if(ARG_SCREENS)
            set(command ${PROJECT_SOURCE_DIR}/scripts/xvfb.sh --screens ${ARG_SCREENS} ${command})
        else()
            set(command ${PROJECT_SOURCE_DIR}/scripts/xvfb.sh ${command})
        endif()
    endif()
    if("net" IN_LIST ARG_LABELS OR "e2e" IN_LIST ARG_LABELS)
        set(command ${PROJECT_SOURCE_DIR}/scripts/testlan.sh ${command})
    endif()
    kiv_private_test_dir(${name} private_dir)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/fresh-folders.sh ${private_dir} ${command})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # A test on a display that hangs shows where, before its time-out ends it.
    math(EXPR report_after "${ARG_TIMEOUT} - 20")
    # No test draws with OpenGL, so Qt's xcb platform loads no GL driver for its windows' visuals,
    # wherever the display comes from: Mesa's driver for Xvfb leaks once and is unloaded before the
    # leak check, which then cannot name it (tests/scripts/tst_nogldriver checks this). Tests
    # bring their own buses: without a session bus address, libdbus would start one through
    # dbus-launch for each program with a window (Qt asks it about accessibility), left running
    # after the test, and a read of dbus-launch's answer that never comes holds the test.
    set_tests_properties(${name} PROPERTIES
        LABELS "${ARG_LABELS}"
        TIMEOUT ${ARG_TIMEOUT}
        WORKING_DIRECTORY ${KIV_BIN_DIR}
        ENVIRONMENT "KIV_XVFB_REPORT_AFTER=${report_after};QT_QPA_PLATFORM=offscreen;QT_XCB_GL_INTEGRATION=none;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;KIV_SOURCE_DIR=${PROJECT_SOURCE_DIR};TMPDIR=${private_dir}/tmp;XDG_RUNTIME_DIR=${private_dir}/runtime;DBUS_SESSION_BUS_ADDRESS=unix:path=${private_dir}/runtime/no-session-bus")
endfunction()

# kiv_add_bench(NAME SOURCES a.cpp ... [LIBS ...])
# Benchmarks print their figures; scripts/bench.sh runs them. The target kiv_benchmarks builds
# every benchmark (add_dependencies on it for the programs a benchmark starts).
function(kiv_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    if(NOT TARGET kiv_benchmarks)
        add_custom_target(kiv_benchmarks)
        add_dependencies(kiv_benchmarks kiv_resources)
    endif()
    add_dependencies(kiv_benchmarks ${name})
endfunction()

# Copies the shipped Resources folder beside the programs on every build.
function(kiv_install_resources)
    set(copy_shipped)
    if(EXISTS ${PROJECT_SOURCE_DIR}/Resources)
        set(copy_shipped COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Resources ${KIV_BIN_DIR}/Resources)
    endif()
    add_custom_target(kiv_resources ALL
        ${copy_shipped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KIV_BIN_DIR}/Resources/Configs ${KIV_BIN_DIR}/Resources/Logs ${KIV_BIN_DIR}/Resources/crashrpt
        COMMENT "Copying Resources")
endfunction()

# Adds every folder below DIR that has a CMakeLists.txt, in name order; a folder without one is
# searched further, so a tree can mirror the sources without a list file at every level.
function(kiv_add_subfolders dir)
    file(GLOB children LIST_DIRECTORIES true ${dir}/*)
    list(SORT children)
    foreach(child ${children})
        if(NOT IS_DIRECTORY ${child})
            continue()
        endif()
        if(EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        else()
            kiv_add_subfolders(${child})
        endif()
    endforeach()
endfunction()

# kiv_add_program_resources(OUTVAR ROOT dir)
# Every file below a `resources/` folder under ROOT becomes a Qt resource whose name is its
# path below that folder: `<area>/resources/images/images/btn_close.svg` is
# ":/images/images/btn_close.png". SVG drawings are rendered to PNG at build time; other files
# (PNG, fonts) are taken as they are. OUTVAR receives the generated .qrc sources to compile.
function(kiv_add_program_resources outvar)
    cmake_parse_arguments(ARG "" "ROOT;NAME" "" ${ARGN})
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${ARG_ROOT}/*/resources/*)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_resources)
    set(entries "")
    set(outputs "")
    foreach(file ${files})
        string(REGEX REPLACE "^.*/resources/" "" rel "${file}")
        get_filename_component(ext "${file}" LAST_EXT)
        if(ext STREQUAL ".svg")
            string(REGEX REPLACE "\\.svg$" ".png" rel "${rel}")
            set(out "${out_dir}/${rel}")
            get_filename_component(out_parent "${out}" DIRECTORY)
            add_custom_command(OUTPUT "${out}"
                COMMAND ${CMAKE_COMMAND} -E make_directory "${out_parent}"
                COMMAND ${RSVG_CONVERT} -o "${out}" "${file}"
                DEPENDS "${file}" VERBATIM)
            list(APPEND outputs "${out}")
        else()
            set(out "${file}")
        endif()
        # The first path component is the resource prefix.
        string(FIND "${rel}" "/" slash)
        string(SUBSTRING "${rel}" 0 ${slash} prefix)
        math(EXPR alias_start "${slash} + 1")
        string(SUBSTRING "${rel}" ${alias_start} -1 alias)
        string(REPLACE "&" "&amp;" alias_xml "${alias}")
        list(APPEND entries "${prefix}|<file alias=\"${alias_xml}\">${out}</file>")
    endforeach()
    list(SORT entries)
    set(qrc "<RCC>\n")
    set(current "")
    foreach(entry ${entries})
        string(REGEX MATCH "^[^|]+" prefix "${entry}")
        string(REGEX REPLACE "^[^|]+\\|" "" line "${entry}")
        if(NOT prefix STREQUAL current)
            if(current)
                string(APPEND qrc "</qresource>\n")
            endif()
            string(APPEND qrc "<qresource prefix=\"/${prefix}\">\n")
            set(current "${prefix}")
        endif()
        string(APPEND qrc "  ${line}\n")
    endforeach()
    if(current)
        string(APPEND qrc "</qresource>\n")
    endif()
    string(APPEND qrc "</RCC>\n")
    set(qrc_file ${out_dir}/${ARG_NAME}.qrc)
    file(CONFIGURE OUTPUT ${qrc_file} CONTENT "${qrc}")
    add_custom_target(${ARG_NAME}_artwork DEPENDS ${outputs})
    qt5_add_resources(rcc_sources ${qrc_file})
    set_source_files_properties(${rcc_sources} PROPERTIES OBJECT_DEPENDS "${outputs}")
    set(${outvar} ${rcc_sources} PARENT_SCOPE)
endfunction()

# kiv_add_program_translations(OUTVAR NAME prefix TS a.ts ...)
# Compiles the .ts files with lrelease and puts the .qm files under ":/i18n/".
function(kiv_add_program_translations outvar)
    cmake_parse_arguments(ARG "" "NAME" "TS" ${ARGN})
    set_source_files_properties(${ARG_TS} PROPERTIES OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_i18n)
    qt5_add_translation(qm_files ${ARG_TS} OPTIONS -silent)
    set(qrc "<RCC>\n<qresource prefix=\"/i18n\">\n")
    foreach(qm ${qm_files})
        get_filename_component(qm_name ${qm} NAME)
        string(APPEND qrc "  <file alias=\"${qm_name}\">${qm}</file>\n")
    endforeach()
    string(APPEND qrc "</qresource>\n</RCC>\n")
    set(qrc_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_i18n.qrc)
    file(CONFIGURE OUTPUT ${qrc_file} CONTENT "${qrc}")
    qt5_add_resources(rcc_sources ${qrc_file})
    set_source_files_properties(${rcc_sources} PROPERTIES OBJECT_DEPENDS "${qm_files}")
    set(${outvar} ${rcc_sources} PARENT_SCOPE)
endfunction()
