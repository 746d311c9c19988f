# Lets `target`, and whatever links it, include headers as "<folder>/...".
#
# The source root is never an include directory: each top folder is reached through a link of its
# own, so an include against the direction of the layers does not compile.
function(xlsb_publish_headers target scope folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Precompiles the common standard headers, and any further ones given, when XLSB_PCH is on.
function(xlsb_precompile target)
  if(XLSB_PCH)
    target_precompile_headers(${target} PRIVATE
      <algorithm> <array> <atomic> <cmath> <cstring> <deque> <functional> <map> <memory> <mutex>
      <optional> <set> <span> <string> <unordered_map> <unordered_set> <variant> <vector> ${ARGN})
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()
