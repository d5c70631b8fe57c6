# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staging folder of the package:
# every ELF file loses its symbols and debug information and the .comment and
# .note sections, as dh_strip leaves a Debian binary.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(f ${staged})
    if(IS_SYMLINK "${f}")
        continue()
    endif()
    file(READ "${f}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND "${CPACK_QM_STRIP}" --remove-section=.comment
                                --remove-section=.note --strip-unneeded "${f}"
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "strip failed on ${f}")
        endif()
    endif()
endforeach()
