# Installs the build into a fresh prefix and checks that the program, its desktop entry and its
# icon arrive where a desktop looks for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/tintrow share/applications/tintrow.desktop share/mime/packages/tintrow.xml
             share/icons/hicolor/scalable/apps/tintrow.svg)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/tintrow.desktop" entry)
foreach(line "Exec=tintrow %f"
             "MimeType=application/x-tintrow-mcl;application/x-tintrow-mcp;application/x-tintrow-col;text/plain;"
             "Icon=tintrow" "Categories=Utility;TextEditor;Network;")
    list(FIND entry "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks: ${line}")
    endif()
endforeach()
message(STATUS "installed: program, desktop entry and icon")
