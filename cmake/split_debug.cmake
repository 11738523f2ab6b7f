# Read by `cmake --install --strip`: keeps a program's debug information apart before the
# install strips it, in DESTDIR + debug_root/.build-id/<xx>/<rest>.debug, named by the program's build id
# as gdb and Debian's debug packages name it. The file joins the install manifest, so an
# uninstall removes it too.
function(zalvoria_split_debug program debug_root objcopy)
  set(note "${CMAKE_CURRENT_BINARY_DIR}/build-id.note")
  execute_process(COMMAND "${objcopy}" -O binary --only-section=.note.gnu.build-id
    "${program}" "${note}" COMMAND_ERROR_IS_FATAL ANY)
  # The note: name size, description size, type (4 bytes each), "GNU\0", then the id.
  file(READ "${note}" id HEX OFFSET 16)
  file(REMOVE "${note}")
  if(id STREQUAL "")
    message(FATAL_ERROR "${program} has no build id to name its debug information by")
  endif()
  string(SUBSTRING "${id}" 0 2 head)
  string(SUBSTRING "${id}" 2 -1 rest)
  # The manifest names files without DESTDIR, as the install itself does.
  set(installed "${debug_root}/.build-id/${head}/${rest}.debug")
  set(file "$ENV{DESTDIR}${installed}")
  get_filename_component(folder "${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  message(STATUS "Debug information: ${file}")
  execute_process(COMMAND "${objcopy}" --only-keep-debug --compress-debug-sections
    "${program}" "${file}" COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
