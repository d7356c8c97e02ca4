# Adds Scrivolt to the installing user's desktop: a menu entry that starts the
# program folder SCRIVOLT_PROGRAM_FOLDER, its AppStream metainfo and the icon
# in every size, all under $XDG_DATA_HOME (~/.local/share when unset).
# Run by 'cmake --install' for the desktop_entry component.

if(NOT IS_ABSOLUTE "${SCRIVOLT_PROGRAM_FOLDER}")
    message(FATAL_ERROR "The menu entry needs the program folder as an absolute path, not '${SCRIVOLT_PROGRAM_FOLDER}'")
endif()
if(SCRIVOLT_PROGRAM_FOLDER MATCHES "[\r\n]")
    message(FATAL_ERROR "A menu entry cannot start a program whose folder name holds a line break")
endif()
if(IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
    set(data_home "$ENV{XDG_DATA_HOME}")
elseif(IS_ABSOLUTE "$ENV{HOME}")
    set(data_home "$ENV{HOME}/.local/share")
else()
    message(FATAL_ERROR "Neither XDG_DATA_HOME nor HOME names a folder to put the menu entry in")
endif()
set(data_home "$ENV{DESTDIR}${data_home}")
set(id com.scrivolt.Scrivolt)
set(program "${SCRIVOLT_PROGRAM_FOLDER}/scrivolt")

# Exec is quoted for the desktop's command-line parser, then escaped as a
# desktop-file string: a folder may hold spaces, quotes, dollars or percents.
set(exec "${program}")
foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" exec "${exec}")
endforeach()
set(exec "\"${exec}\"")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(SCRIVOLT_DESKTOP_EXEC "${exec}")
string(REPLACE "\\" "\\\\" SCRIVOLT_DESKTOP_TRY_EXEC "${program}")

file(REMOVE_RECURSE "${SCRIVOLT_STAGING_DIR}")
configure_file("${SCRIVOLT_DATA_DIR}/${id}.desktop.in" "${SCRIVOLT_STAGING_DIR}/${id}.desktop" @ONLY)
configure_file("${SCRIVOLT_DATA_DIR}/${id}.metainfo.xml.in" "${SCRIVOLT_STAGING_DIR}/${id}.metainfo.xml" @ONLY)

file(INSTALL "${SCRIVOLT_STAGING_DIR}/${id}.desktop" DESTINATION "${data_home}/applications")
file(INSTALL "${SCRIVOLT_STAGING_DIR}/${id}.metainfo.xml" DESTINATION "${data_home}/metainfo")
foreach(size IN LISTS SCRIVOLT_ICON_SIZES)
    file(INSTALL "${SCRIVOLT_ICON_DIR}/scrivolt-${size}.png"
         DESTINATION "${data_home}/icons/hicolor/${size}x${size}/apps"
         RENAME "${id}.png")
endforeach()
file(INSTALL "${SCRIVOLT_ICON_SVG}" DESTINATION "${data_home}/icons/hicolor/scalable/apps" RENAME "${id}.svg")
