# Warnings for the program's own code. Third-party headers come in as system
# headers (Qt and the other imported targets do that already), so they stay quiet.
function(brelmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(BRELMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
