# The release tarball, <OUTPUT_DIR>/quillmark-<VERSION>.tar.xz: the tree of
# the last commit of SOURCE_DIR, nothing uncommitted or untracked, under the
# folder quillmark-<VERSION>/. The same commit gives the same bytes: git
# archive dates every member at the commit's time, and xz runs single-threaded.
# debian/ stays out: it is the Debian source package's own part (its
# debian.tar.xz), and an upstream tarball that carries it leaves the Debian
# revision nothing of its own.
#   cmake -DSOURCE_DIR=. -DVERSION=1.0.0 -DOUTPUT_DIR=build -P cmake/Dist.cmake
# (the dist target runs it so).
foreach(var SOURCE_DIR VERSION OUTPUT_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "Dist.cmake needs -D${var}=...")
    endif()
endforeach()
find_program(QM_GIT git REQUIRED)
find_program(QM_XZ xz REQUIRED)

set(name quillmark-${VERSION})
set(out ${OUTPUT_DIR}/${name}.tar.xz)
execute_process(COMMAND ${QM_GIT} -C ${SOURCE_DIR} status --porcelain
                OUTPUT_VARIABLE changes RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SOURCE_DIR} is not a git checkout: the tarball is made from a commit")
endif()
if(NOT changes STREQUAL "")
    message(WARNING "Uncommitted changes and untracked files stay out of ${name}.tar.xz")
endif()
# tar.umask: the members' modes are 0644 and 0755, whatever the caller's git says.
execute_process(
    COMMAND ${QM_GIT} -C ${SOURCE_DIR} -c tar.umask=0022 archive --format=tar --prefix=${name}/ HEAD -- . :!debian
    COMMAND ${QM_XZ} -9 -T1 -c
    OUTPUT_FILE ${out}.part
    RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
    file(REMOVE ${out}.part)
    message(FATAL_ERROR "git archive | xz failed: ${statuses}")
endif()
file(RENAME ${out}.part ${out})
message(STATUS "${out}")
