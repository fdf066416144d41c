# Project-wide warning flags, applied per target with hueloupe_warnings(<target>).
function(hueloupe_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  if(HUELOUPE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
