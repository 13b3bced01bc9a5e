# Warnings and floating-point rules for every target of the project.
# Several calculations fix single versus double precision step by step, so
# contraction into fused multiply-add and fast-math are off everywhere.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)

if(TQ_SANITIZE AND TQ_TSAN)
  message(FATAL_ERROR "TQ_SANITIZE and TQ_TSAN cannot be combined")
endif()
if(TQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TQ_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
