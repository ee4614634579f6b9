# Writes a ninja file that compiles chosen files of a batched build each on
# its own (cmake -P, see scripts/compile_alone.sh).
#
# A batch (cmake/UnityBatches.cmake) is one translation unit: whatever one of
# its files includes, declares or brings in with `using` reaches the files
# after it. A file that leans on that compiles in its batch and nowhere else,
# so the next contributor's ordinary build, or a batch reshuffled by a new
# file, meets the error. Each file is checked with its batch's own command,
# the batch swapped for the file and the compile stopped after the parse,
# which is where such an error shows.
#
#   -DBUILD_DIR=<a build configured with batches>
#   -DFILES_LIST=<a file naming one absolute source path a line>
#   -DOUT_DIR=<where the ninja file and its stamps go; checked.txt there names
#              the chosen files this build batches>

cmake_minimum_required(VERSION 3.25)

file(READ "${FILES_LIST}" wanted)
string(REPLACE "\n" ";" wanted "${wanted}")
list(FILTER wanted INCLUDE REGEX ".")

file(READ "${BUILD_DIR}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")

# A file is checked again when it or a header it reads changes, or its command.
set(ninja "rule alone\n  command = cd $dir && $cmd -fsyntax-only -MD -MF $out.d -MT $out $in && touch $out\n  depfile = $out.d\n  deps = gcc\n  description = alone $in\n\n")
set(found "")
foreach(index RANGE ${last})
  string(JSON batch GET "${commands}" ${index} file)
  if(NOT batch MATCHES "/unity/")
    continue()
  endif()
  string(JSON command GET "${commands}" ${index} command)
  string(JSON directory GET "${commands}" ${index} directory)
  # The batch names its files relative to its target's source folder, one
  # of the folders its command searches: the first that holds the file is
  # the one the compiler reads it from.
  string(REGEX MATCHALL " -I[^ ]+" search_dirs "${command}")
  list(TRANSFORM search_dirs REPLACE "^ -I" "")
  string(REGEX REPLACE " -o [^ ]+" "" command "${command}")
  string(REGEX REPLACE " -c [^ ]+$" "" command "${command}")
  string(REPLACE "$" "$$" command "${command}")
  file(STRINGS "${batch}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" relative "${line}")
    set(source "")
    foreach(dir IN LISTS search_dirs)
      if(EXISTS "${dir}/${relative}")
        set(source "${dir}/${relative}")
        break()
      endif()
    endforeach()
    if(NOT source OR NOT source IN_LIST wanted)
      continue()
    endif()
    list(APPEND found "${source}")
    string(MAKE_C_IDENTIFIER "${relative}" stamp)
    # Batches are named by folder within their target: the target's name,
    # their folder, keeps two programs' stamps apart.
    get_filename_component(batch_dir "${batch}" DIRECTORY)
    get_filename_component(target_name "${batch_dir}" NAME)
    string(APPEND ninja "build ${OUT_DIR}/${target_name}_${stamp}.ok: alone ${source}\n"
                        "  dir = ${directory}\n  cmd = ${command}\n")
  endforeach()
endforeach()

file(MAKE_DIRECTORY "${OUT_DIR}")
file(WRITE "${OUT_DIR}/build.ninja" "${ninja}")
list(REMOVE_DUPLICATES found)
list(JOIN found "\n" found_lines)
file(WRITE "${OUT_DIR}/checked.txt" "${found_lines}\n")
list(LENGTH found checked)
message("${checked} of the chosen files compile in a batch; each is checked on its own")
