# Lays out the tool folder as SDCC is installed on Windows (bin/, include/, lib/), pointing at
# Debian's sdcc and sdcc-ucsim files, and writes the host's preference file naming it.

set(PRAVEX_SDCC_DIR ${PRAVEX_HOST_DIR}/sdcc)
set(PRAVEX_SDCC_BIN /usr/bin CACHE PATH "Folder of the system's sdcc, sdas8051, s51 and sdar")
set(PRAVEX_SDCC_SHARE /usr/share/sdcc CACHE PATH "Folder of the system's SDCC include/ and lib/")
file(MAKE_DIRECTORY ${PRAVEX_SDCC_DIR}/bin)

foreach(tool sdcc sdas8051 s51)
  if(NOT EXISTS ${PRAVEX_SDCC_BIN}/${tool})
    message(WARNING "${PRAVEX_SDCC_BIN}/${tool} is missing; builds through pravex will fail")
  endif()
  file(CREATE_LINK ${PRAVEX_SDCC_BIN}/${tool} ${PRAVEX_SDCC_DIR}/bin/${tool} SYMBOLIC)
endforeach()
foreach(folder include lib)
  file(CREATE_LINK ${PRAVEX_SDCC_SHARE}/${folder} ${PRAVEX_SDCC_DIR}/${folder} SYMBOLIC)
endforeach()

# Current SDCC replaced sdcclib with sdar; the plug-in still calls "sdcclib LIB OBJ...".
set(PRAVEX_SDAR ${PRAVEX_SDCC_BIN}/sdar)
configure_file(${CMAKE_CURRENT_LIST_DIR}/toolchain/sdcclib.in ${PRAVEX_SDCC_DIR}/bin/sdcclib
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The preference file names folders in the Windows form the plug-in speaks (drive Z: is /).
function(pravex_windows_path out posix)
  string(REPLACE "/" "\\" windows "${posix}")
  set(${out} "Z:${windows}" PARENT_SCOPE)
endfunction()
pravex_windows_path(PRAVEX_SDCC_BIN_WIN ${PRAVEX_SDCC_DIR}/bin)
pravex_windows_path(PRAVEX_SDCC_INCLUDE_WIN ${PRAVEX_SDCC_DIR}/include)
pravex_windows_path(PRAVEX_SDCC_LIB_WIN ${PRAVEX_SDCC_DIR}/lib)
configure_file(${CMAKE_CURRENT_LIST_DIR}/toolchain/Preference.ini.in
               ${PRAVEX_HOST_DIR}/opt/Preference.ini @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/toolchain/McuDev.ini.in ${PRAVEX_HOST_DIR}/McuDev.ini
               @ONLY)
