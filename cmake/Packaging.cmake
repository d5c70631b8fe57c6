# What `cmake --install` puts beside the two programs (their own install()
# rules sit with their targets), and the Debian package CPack builds:
#   cmake --build build --target package    ->  build/quillmark_<version>_<arch>.deb
# Included before the subfolders, so the documentation folder set here is the
# one the about box links to.

# Debian keeps documentation under the package's (lower-case) name.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
    set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/quillmark")
    GNUInstallDirs_get_absolute_install_dir(CMAKE_INSTALL_FULL_DOCDIR CMAKE_INSTALL_DOCDIR DOCDIR)
endif()

set(qm_packaging ${PROJECT_SOURCE_DIR}/packaging)
# The AppStream id (reverse-DNS under a reserved domain, like the maintainer's
# address below: the project has no domain of its own).
set(QM_APPSTREAM_ID org.example.quillmark)

# The newest entry of packaging/changelog is this release: its version must
# be the project's, and its date is the release date of the metainfo and the
# package's timestamps (SOURCE_DATE_EPOCH, as dpkg takes it from the changelog).
file(READ ${qm_packaging}/changelog qm_changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qm_packaging}/changelog)
string(REGEX MATCH "^quillmark \\(([^)]+)\\)" qm_changelog_head "${qm_changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog's newest entry is for ${CMAKE_MATCH_1}, "
                        "the project is ${PROJECT_VERSION}: add an entry for this version")
endif()
string(REGEX MATCH "\n -- [^\n]*>  ([^\n]+)" qm_changelog_trailer "${qm_changelog}")
set(qm_changelog_date "${CMAKE_MATCH_1}")
foreach(format "%s" "%Y-%m-%d")
    execute_process(COMMAND date -u -d "${qm_changelog_date}" +${format}
                    OUTPUT_VARIABLE qm_date OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE qm_date_status)
    if(NOT qm_date_status EQUAL 0 OR qm_date STREQUAL "")
        message(FATAL_ERROR "packaging/changelog: cannot read the date \"${qm_changelog_date}\"")
    endif()
    list(APPEND qm_release_time ${qm_date})
endforeach()
list(GET qm_release_time 0 QM_RELEASE_EPOCH)
list(GET qm_release_time 1 QM_RELEASE_DATE)

# The one time every stamp of the build takes (the program's resources, the
# package's members): SOURCE_DATE_EPOCH when set, else the last commit's time
# when this tree is a git checkout, else the changelog's date (a release
# tarball). So any clone of one commit, built at any time, gives the same bytes.
set(qm_epoch_from "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QM_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(qm_epoch_from "SOURCE_DATE_EPOCH")
else()
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --git-path logs/HEAD --git-path HEAD
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE qm_git OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE qm_git_status ERROR_QUIET)
        string(REPLACE "\n" ";" qm_git "${qm_git}")
        list(LENGTH qm_git qm_git_lines)
        if(qm_git_status EQUAL 0 AND qm_git_lines EQUAL 3)
            list(GET qm_git 0 qm_git_top)
            file(REAL_PATH "${qm_git_top}" qm_git_top)
            file(REAL_PATH "${PROJECT_SOURCE_DIR}" qm_source_real)
        endif()
        # Only this tree's own repository: a tarball unpacked inside another
        # checkout must not take that one's commits.
        if(DEFINED qm_git_top AND qm_git_top STREQUAL qm_source_real)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE QM_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                            RESULT_VARIABLE qm_git_status ERROR_QUIET)
            if(qm_git_status EQUAL 0 AND QM_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
                set(qm_epoch_from "the last commit")
                # A new commit or checkout configures again, so the time follows it.
                foreach(i 1 2)
                    list(GET qm_git ${i} qm_git_file)
                    if(NOT IS_ABSOLUTE "${qm_git_file}")
                        set(qm_git_file "${PROJECT_SOURCE_DIR}/${qm_git_file}")
                    endif()
                    if(EXISTS "${qm_git_file}")
                        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${qm_git_file}")
                    endif()
                endforeach()
            endif()
        endif()
    endif()
    if(qm_epoch_from STREQUAL "")
        set(QM_SOURCE_DATE_EPOCH ${QM_RELEASE_EPOCH})
        set(qm_epoch_from "packaging/changelog")
    endif()
endif()
if(NOT QM_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${QM_SOURCE_DATE_EPOCH}\", not a number of seconds")
endif()
message(STATUS "Timestamps: ${QM_SOURCE_DATE_EPOCH}, from ${qm_epoch_from}")

# qm_gzip(<source> <name> <out-var>): <name>.gz in the build folder,
# compressed as Debian policy asks of man pages and documentation: gzip -9n,
# no name or time in its header, so builds are reproducible.
find_program(QM_GZIP gzip REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging/gz)
function(qm_gzip source name out_var)
    set(out ${PROJECT_BINARY_DIR}/packaging/gz/${name}.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${QM_GZIP} -9 -n -c ${source} > ${out}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# Man pages carry the project's version.
set(qm_man_pages lok)
if(QM_GUI)
    list(APPEND qm_man_pages quillmark)
endif()
set(qm_man_outputs)
foreach(page ${qm_man_pages})
    set(source ${PROJECT_BINARY_DIR}/packaging/${page}.1)
    configure_file(${qm_packaging}/${page}.1 ${source} @ONLY)
    qm_gzip(${source} ${page}.1 out)
    list(APPEND qm_man_outputs ${out})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${qm_man_outputs})
install(FILES ${qm_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file (DEP-5, with the licence) and the changelog where Debian
# keeps them (a native package's changelog.gz); with the desktop program, the
# README and the pages and pictures it links to as well: text compressed, as
# dh_compress would, pictures not.
install(FILES ${qm_packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
qm_gzip(${qm_packaging}/changelog changelog qm_doc_outputs)
install(FILES ${qm_doc_outputs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(QM_GUI)
    qm_gzip(${PROJECT_SOURCE_DIR}/README.md README.md out)
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DOCDIR})
    list(APPEND qm_doc_outputs ${out})
    file(GLOB qm_doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
    foreach(page ${qm_doc_pages})
        get_filename_component(name ${page} NAME)
        qm_gzip(${page} ${name} out)
        install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
        list(APPEND qm_doc_outputs ${out})
    endforeach()
    file(GLOB qm_doc_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png)
    install(FILES ${qm_doc_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
endif()
add_custom_target(package_docs ALL DEPENDS ${qm_doc_outputs})

# The .lok type; the per-user association the program writes names the same type.
install(FILES ${qm_packaging}/quillmark.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# Shell completion for lok, where bash-completion and zsh look for it.
install(FILES ${qm_packaging}/completion/lok.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lok)
install(FILES ${qm_packaging}/completion/_lok DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

if(QM_GUI)
    # Encrypt and Decrypt with Quillmark for the file managers that read a
    # system folder (Dolphin, Nemo), from the code that writes them per user.
    # They name the program without a folder: the prefix is chosen at install
    # time (cmake --install --prefix, the package's /usr), and PATH finds it.
    add_executable(write_file_manager_actions ${qm_packaging}/file_manager_actions/write_system_files.cpp)
    target_link_libraries(write_file_manager_actions PRIVATE shell_core)
    set(qm_actions_dir ${PROJECT_BINARY_DIR}/packaging/share)
    set(qm_actions kio/servicemenus/quillmark-encrypt.desktop kio/servicemenus/quillmark-decrypt.desktop
        nemo/actions/quillmark-encrypt.nemo_action nemo/actions/quillmark-decrypt.nemo_action)
    list(TRANSFORM qm_actions PREPEND ${qm_actions_dir}/ OUTPUT_VARIABLE qm_action_outputs)
    add_custom_command(OUTPUT ${qm_action_outputs}
        COMMAND write_file_manager_actions ${qm_actions_dir} quillmark
        DEPENDS write_file_manager_actions
        COMMENT "Writing the file managers' Encrypt and Decrypt entries"
        VERBATIM)
    add_custom_target(file_manager_actions ALL DEPENDS ${qm_action_outputs})
    install(DIRECTORY ${qm_actions_dir}/kio ${qm_actions_dir}/nemo DESTINATION ${CMAKE_INSTALL_DATADIR}
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
            DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)

    install(FILES ${qm_packaging}/quillmark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # AppStream, for the software centres. The id is reverse-DNS, as AppStream
    # asks; the desktop entry keeps its name (the association and users'
    # mimeapps.list name it) and the metainfo names it as its launchable.
    set(qm_metainfo ${PROJECT_BINARY_DIR}/packaging/${QM_APPSTREAM_ID}.metainfo.xml)
    configure_file(${qm_packaging}/quillmark.metainfo.xml.in ${qm_metainfo} @ONLY)
    install(FILES ${qm_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# ---- Debian package --------------------------------------------------------
# A reserved domain (RFC 2606): the project has no address of its own yet,
# and this one can never reach a stranger. A distributor sets theirs.
set(QM_PACKAGE_MAINTAINER "Quillmark developers <quillmark@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VENDOR "Quillmark")
set(CPACK_PACKAGE_CONTACT "${QM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file encryption into .lok files from a desktop drop target")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as dh_strip does (no .comment or .note sections either), in the
# package's staging folder only: the build keeps its debug information.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/StripPackage.cmake)
set(CPACK_QM_STRIP "${CMAKE_STRIP}")
# Timestamps in the package: SOURCE_DATE_EPOCH when cpack runs with it, else
# the build's own (above), so two builds of one commit give the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "    set(ENV{SOURCE_DATE_EPOCH} ${QM_SOURCE_DATE_EPOCH})\n"
     "endif()\n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from the binaries themselves (dpkg-shlibdeps);
# Qt's xcb platform and SVG icon plugins live in libqt6gui6 and libqt6svg6,
# which the program links. The menu, MIME and icon caches are refreshed by
# the file triggers of these packages, so no maintainer scripts are needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-translations-l10n: Qt's own words (standard buttons) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, hicolor-icon-theme, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Quillmark turns any file into a .lok file and back through up to four
cascaded cipher layers (a Blowfish variant, DES, Triple-DES and AES-256),
keyed from passphrases. It sits on the desktop as a small always-on-top
drop target with a tray menu; lok is its command line.
.
The .lok format is fixed for compatibility with existing files: ECB mode,
no salt and no integrity check. It is not a replacement for modern
authenticated encryption tools.")
# The release tarball (and the Debian source package's upstream tarball):
#   cmake --build build --target dist   ->  build/quillmark-<version>.tar.xz
add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
            -DOUTPUT_DIR=${PROJECT_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/Dist.cmake
    COMMENT "Making quillmark-${PROJECT_VERSION}.tar.xz from the last commit"
    VERBATIM)

# CPack's source archive (package_source) takes the working tree as it is;
# it must never sweep up build folders. Releases use dist.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")
include(CPack)
