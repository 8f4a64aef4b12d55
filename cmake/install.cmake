# Installation: the command in bin/, the host folder in lib/pravex/ laid out as in the build
# tree (the command finds it relative to itself), and a tool folder pointing at the system's
# SDCC. Nothing installed names the build tree, so it can go once installed.
include_guard(GLOBAL)
set(PRAVEX_INSTALL_HOST lib/pravex)

# Every plug-in and stand-in library the build put into the host folder goes to the same
# place under the installed one; a stand-in added later needs no line here.
function(pravex_install_host_libraries)
  # Only the folders this build added: the Windows build leaves some stand-ins out.
  set(folders ${CMAKE_SOURCE_DIR})
  get_property(added DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder ${added})
    if(folder MATCHES "^${CMAKE_SOURCE_DIR}/host/")
      list(APPEND folders ${folder})
    endif()
  endforeach()
  foreach(folder ${folders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(output ${target} LIBRARY_OUTPUT_DIRECTORY)
      if(NOT type MATCHES "SHARED_LIBRARY|MODULE_LIBRARY" OR NOT output)
        continue()
      endif()
      string(FIND "${output}/" "${PRAVEX_HOST_DIR}/" at)
      if(NOT at EQUAL 0)
        continue()
      endif()
      file(RELATIVE_PATH relative ${PRAVEX_HOST_DIR} ${output})
      install(TARGETS ${target} LIBRARY DESTINATION ${PRAVEX_INSTALL_HOST}/${relative})
    endforeach()
  endforeach()
endfunction()

function(pravex_install)
  pravex_install_host_libraries()

  # Data files the stand-ins keep beside themselves; the preference file is written anew.
  file(GLOB data ${PRAVEX_HOST_DIR}/*.ini ${PRAVEX_HOST_DIR}/*.dat)
  install(FILES ${data} DESTINATION ${PRAVEX_INSTALL_HOST})

  # The tool folder is named relative to the host folder, the include and library folders
  # by the system's own paths, so the installed folder works wherever it lands.
  set(PRAVEX_SDCC_BIN_WIN "sdcc\\bin")
  pravex_windows_path(PRAVEX_SDCC_INCLUDE_WIN ${PRAVEX_SDCC_SHARE}/include)
  pravex_windows_path(PRAVEX_SDCC_LIB_WIN ${PRAVEX_SDCC_SHARE}/lib)
  configure_file(${CMAKE_SOURCE_DIR}/host/toolchain/Preference.ini.in
                 ${CMAKE_BINARY_DIR}/install/Preference.ini @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/install/Preference.ini DESTINATION ${PRAVEX_INSTALL_HOST}/opt)

  install(PROGRAMS ${PRAVEX_HOST_DIR}/sdcc/bin/sdcclib DESTINATION ${PRAVEX_INSTALL_HOST}/sdcc/bin)
  install(CODE "
    set(sdcc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PRAVEX_INSTALL_HOST}/sdcc\")
    file(MAKE_DIRECTORY \"\${sdcc}/bin\")
    foreach(tool sdcc sdas8051 s51)
      file(CREATE_LINK \"${PRAVEX_SDCC_BIN}/\${tool}\" \"\${sdcc}/bin/\${tool}\" SYMBOLIC)
    endforeach()
    foreach(folder include lib)
      file(CREATE_LINK \"${PRAVEX_SDCC_SHARE}/\${folder}\" \"\${sdcc}/\${folder}\" SYMBOLIC)
    endforeach()
    message(STATUS \"Tool folder: \${sdcc} -> ${PRAVEX_SDCC_BIN}\")")

  install(FILES ${CMAKE_SOURCE_DIR}/packaging/pravex.bash-completion
          DESTINATION share/bash-completion/completions RENAME pravex)
endfunction()
