# Compiles a target's C++ files in batches: each batch is one translation unit
# that includes several of them. A test file spends most of its compile time
# parsing the same headers (GoogleTest, the standard library, the engine's);
# a batch parses them once for all its files.
#
# CMake's own unity builds (3.25) name the files they include by absolute
# path, so no two checkouts could share a batch through the compiler cache.
# These batches name their files relative to the target's source folder,
# which is searched first for them: every checkout writes the same batches.
#
# A file whose SKIP_UNITY_BUILD_INCLUSION property is set compiles on its own,
# and so does one the build generates (outside the source folder).

# Written only when it changes, so reconfiguring rebuilds nothing.
macro(brelmora_write_batch)
  if(content)
    file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
    target_sources(${target} PRIVATE ${batch_file})
    set(content "")
  endif()
endmacro()

function(brelmora_unity_batches target batch_size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    cmake_path(IS_PREFIX source_dir ${source} inside)
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(inside AND NOT skip)
      list(APPEND batched ${source})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()

  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  target_include_directories(${target} BEFORE PRIVATE ${source_dir})
  # A batch holds files of one folder only, named after it: a file added to
  # one folder changes no other folder's batches (which the compiler cache
  # keeps), and names private to a file need only differ from its folder's.
  set(folder "-")
  set(in_batch 0)
  set(content "")
  foreach(source IN LISTS batched)
    file(RELATIVE_PATH relative ${source_dir} ${source})
    cmake_path(GET relative PARENT_PATH source_folder)
    if(NOT source_folder STREQUAL folder OR in_batch EQUAL batch_size)
      brelmora_write_batch()
      set(folder "${source_folder}")
      set(in_batch 0)
      string(MAKE_C_IDENTIFIER "${folder}" folder_name)
      if(NOT folder_name)
        set(folder_name top)
      endif()
      if(NOT DEFINED batches_${folder_name})
        set(batches_${folder_name} 0)
      endif()
      set(batch_file ${batch_dir}/${folder_name}_${batches_${folder_name}}.cpp)
      math(EXPR batches_${folder_name} "${batches_${folder_name}} + 1")
    endif()
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
  endforeach()
  brelmora_write_batch()
  # The files stay in the target (for editors and dependency scanning), but
  # compile only through their batch.
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  # gcc takes an included file for a header and warns where a class there
  # derives from one in an anonymous namespace (a test fixture): each file is
  # in one batch only, so no other unit can see a second copy of the class.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
