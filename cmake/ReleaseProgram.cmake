# The programs that ship (SETUP.EXE, Melodan.exe, MelodanConvert.exe, KaedeDisk.exe) leave the
# build without debugging information: the runtime's own (libstdc++, winpthreads) is more than a
# third of an unstripped SETUP.EXE, which has to fit on a setup disk beside the files it installs.
# The debugging information stays in the build tree, in PROGRAM.debug beside the program, which
# names it in a .gnu_debuglink section (with its CRC), so gdb and objdump still find it.
#
# Unreferenced functions and data are left out at the link (the objects are compiled with a
# section of their own for each, see the top-level CMakeLists.txt), and the linker's map goes
# to PROGRAM.map for tools/size/size_map.py.
function(melodan_release_program target)
  if(NOT MINGW)
    return()
  endif()
  target_link_options(${target} PRIVATE
    LINKER:--gc-sections
    "LINKER:-Map=$<TARGET_FILE:${target}>.map")
  # The debuglink holds only the file's name, so the debug file must stay beside the program.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
