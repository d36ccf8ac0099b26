# Compiler warnings: -Wall -Wextra everywhere; in the sanitizer build, which ./test
# builds and runs, warnings are errors, so that a new warning stops the build where it
# appears rather than scrolling past. The Release build (./run) only warns: a newer
# compiler's new warning must not keep a teacher from building the program.
option(QM_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ${QM_SANITIZE})

add_compile_options(-Wall -Wextra)
if(QM_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
  # GCC 12 (Debian 12's) warns inside its own standard library where inlining leaves it
  # unsure: std::regex moves its automaton's states, whose std::function member it then
  # reports as perhaps uninitialised (bits/std_function.h, from tests/ui's help pages
  # test). That one stays a warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
endif()
