# The hardening Debian builds its packages with, for every target of the project: the stack
# protector, read-only relocations bound at start-up, and glibc's checked string and memory calls.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  target_compile_options(vidarium_options INTERFACE -fstack-protector-strong)
  target_link_options(vidarium_options INTERFACE LINKER:-z,relro LINKER:-z,now)
  # The checked calls need the optimiser (glibc warns at -O0), and would stand in for the
  # sanitizers' own checks of the same calls.
  if(NOT VIDARIUM_SANITIZE AND NOT VIDARIUM_FUZZ)
    target_compile_options(vidarium_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
endif()
