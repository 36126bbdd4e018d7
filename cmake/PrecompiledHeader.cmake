# CMake's own precompiled headers embed the checkout's path, which makes ccache miss in every other checkout.
# Ours holds library headers only, so it is built once per set of flags into the user's cache folder and shared.
function(snoutly_precompiled_header result)
    set(header ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})

    set(identity "${ARGN}")
    foreach(input ${header} ${CMAKE_CXX_COMPILER} /usr/include/stdlib.h /usr/include/linux/version.h)
        if(EXISTS ${input})
            file(SHA1 ${input} digest)
            string(APPEND identity ${digest})
        endif()
    endforeach()
    string(SHA1 key "${identity}")

    if(DEFINED ENV{XDG_CACHE_HOME})
        set(folder $ENV{XDG_CACHE_HOME}/snoutly/${key})
    elseif(DEFINED ENV{HOME})
        set(folder $ENV{HOME}/.cache/snoutly/${key})
    else()
        set(folder ${PROJECT_BINARY_DIR}/precompiled/${key})
    endif()

    file(LOCK ${folder} DIRECTORY GUARD FUNCTION)
    if(NOT EXISTS ${folder}/Precompiled.pch.sum)
        file(COPY ${header} DESTINATION ${folder})
        execute_process(
            COMMAND ${CMAKE_CXX_COMPILER} ${ARGN} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
                    -x c++-header Precompiled.h -o Precompiled.pch
            WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
        file(WRITE ${folder}/Precompiled.pch.sum ${key}) # ccache hashes this in place of the large file.
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder}/Precompiled.pch.sum)
    set(${result} "SHELL:-Xclang -include-pch -Xclang ${folder}/Precompiled.pch" PARENT_SCOPE)
endfunction()
