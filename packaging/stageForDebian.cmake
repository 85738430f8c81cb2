# Run by CPack once the package's files are staged, before they are packed:
# - each manual page is compressed as Debian policy asks (gzip -9, without
#   name or time stamp in its header);
# - each program loses its .comment section (the compilers' version
#   strings), which CPack's plain strip keeps and Debian's tools remove.
file(GLOB_RECURSE pages LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man*/*")
foreach(page IN LISTS pages)
    if(NOT page MATCHES "\\.gz$")
        execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "could not compress the manual page ${page}")
        endif()
    endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(candidate IN LISTS files)
    if(IS_SYMLINK "${candidate}")
        continue()
    endif()
    file(READ "${candidate}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND objcopy --remove-section=.comment "${candidate}"
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "could not remove the .comment section of ${candidate}")
        endif()
    endif()
endforeach()
