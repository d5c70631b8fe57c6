# qm_library(NAME <target> [QT] [EXCLUDE <files>...] [DEPS <targets>...])
# A static library of the sources in the calling folder (not its subfolders),
# less the EXCLUDEd ones; with QT, also its resources, and moc and rcc run.
function(qm_library name)
    cmake_parse_arguments(ARG "QT" "" "EXCLUDE;DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_QT)
        # AUTOMOC_PATH_PREFIX: moc's code includes its header by the path below
        # the source tree ("app/ui/x.h"), not by one climbing out of the build
        # folder into wherever the source lies, which the debug information
        # (and so the build ID) would keep.
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOMOC_PATH_PREFIX ON AUTOUIC OFF)
        file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
        foreach(qrc ${resources})
            qm_add_resources(${name} ${qrc})
        endforeach()
    endif()
endfunction()

# qm_add_resources(<target> <qrc>): rcc's code for one .qrc, compiled into the
# target; Q_INIT_RESOURCE(<the qrc's name>) registers it. Not AUTORCC: rcc
# stamps each file's time into the program, and only here can it be handed
# the build's SOURCE_DATE_EPOCH (cmake/Packaging.cmake) instead of the
# checkout's file times.
function(qm_add_resources target qrc)
    get_filename_component(base ${qrc} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/qrc_${base}.cpp)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QM_SOURCE_DATE_EPOCH}
                $<TARGET_FILE:Qt6::rcc> --name ${base} --depfile ${out}.d --output ${out} ${qrc}
        DEPENDS ${qrc} Qt6::rcc
        DEPFILE ${out}.d
        COMMENT "Compiling the resources ${base}.qrc"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()

# qm_optimise_for_building(<target>): a test program's own code, compiled at
# -Og in an optimised build. Test files are most of the build, and GoogleTest's
# macros cost about three times as much to compile at -O3; the code under
# test comes from the libraries, compiled at the build's own level, and -Og
# keeps the optimiser's warnings and _FORTIFY_SOURCE's checks alive.
function(qm_optimise_for_building target)
    if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
        target_compile_options(${target} PRIVATE -Og)
    endif()
endfunction()

# Runs a command with a home and XDG folders of its own (for tests that are
# not qm_test programs): add_test(... COMMAND ${QM_PRIVATE_HOME} <command>...)
set(QM_PRIVATE_HOME ${PROJECT_SOURCE_DIR}/tests/support/private_home.sh)

# qm_test(NAME <exe> SOURCES <files>... LIBS <targets>... [LABELS <labels>...] [TIMEOUT <s>])
# One GoogleTest executable; every test gets a timeout. Label "sanitize" puts
# it in the AddressSanitizer run of ./test (a QM_SANITIZE build makes only
# those). Every program runs with a home of its own
# (tests/support/private_home.cpp), never the real one.
function(qm_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_private_home
        GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        QM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QM_BINARY_DIR="${PROJECT_BINARY_DIR}")
    qm_optimise_for_building(${name})
    # A sanitizer build runs the tests labelled sanitize alone: the others are
    # made there only when asked for by name, so as not to lengthen its build.
    if(QM_SANITIZE AND NOT "sanitize" IN_LIST ARG_LABELS)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
        return()
    endif()
    # An empty LABELS value would swallow the next property name (the timeout),
    # and the discovery script splits a list: several labels become one label
    # joined by commas, which `ctest -L <regex>` still finds by any part.
    if(ARG_LABELS)
        string(REPLACE ";" "," labels "${ARG_LABELS}")
        gtest_discover_tests(${name}
            PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT}
            DISCOVERY_TIMEOUT 60)
    else()
        gtest_discover_tests(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
