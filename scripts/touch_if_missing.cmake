# Creates FILE empty unless it exists already; an existing file is left as it is.
if(NOT EXISTS "${FILE}")
    file(WRITE "${FILE}" "")
endif()
