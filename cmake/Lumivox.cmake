# Collects the sources of one library folder. Every folder lists its files by
# glob so that parallel work on different units does not collide in CMake.
function(lumivox_glob_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# The same for a folder with sub-folders by concept (the core).
function(lumivox_glob_tree out dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# Every library sees its own folder as include root ("core/...",
# "ui/...") and, through its links, the roots of the libraries it may use:
# an include that points up a layer finds no file and does not build. The
# root of a folder is a directory of the build tree that holds one link to
# that folder.
#
# A folder whose sub-folders are libraries of their own (platform/crash in
# platform/, ui/images in ui/, slideshow/editors in slideshow/, ...) gets a
# root that links its headers and its other sub-folders one by one, and not
# those sub-folders: a library that links the platform alone finds no header
# of the crash reporter, and the toolkit finds none of the web dialogs. Each
# such sub-folder gets a root of its own ("platform-crash", "ui-images").
#
# HEADERS names single headers of another folder (paths from the source
# root) that the library holds as its own; ROOT and ONLY make a root of
# single headers alone (an interface that lies in its library's folder).
set(LUMIVOX_SUBLIBRARY_FOLDERS platform/crash platform/browser platform/sound ui/images ui/web ui/web/html
  slideshow/editors slideshow/window)
function(lumivox_include_root target folder)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "" "ROOT" "HEADERS;ONLY")
  string(REPLACE "/" "-" _name ${folder})
  if(_arg_ROOT)
    set(_name ${_arg_ROOT})
  endif()
  set(_root ${PROJECT_BINARY_DIR}/include-roots/${_name})
  set(_inner)
  foreach(_sub ${LUMIVOX_SUBLIBRARY_FOLDERS})
    string(FIND "${_sub}" "${folder}/" _at)
    if(_at EQUAL 0)
      string(REPLACE "${folder}/" "" _rest "${_sub}")
      if(NOT _rest MATCHES "/")
        list(APPEND _inner ${_rest})
      endif()
    endif()
  endforeach()
  set(_links ${_arg_HEADERS} ${_arg_ONLY})
  if(_arg_ONLY)
    # Nothing of the folder but the single headers.
  elseif(_inner)
    if(IS_SYMLINK ${_root}/${folder})
      # A build tree made when the root was one link to the whole folder.
      file(REMOVE ${_root}/${folder})
    endif()
    file(MAKE_DIRECTORY ${_root}/${folder})
    file(GLOB _entries RELATIVE ${PROJECT_SOURCE_DIR}/${folder} LIST_DIRECTORIES true CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${folder}/*)
    foreach(_entry ${_entries})
      if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/${_entry})
        if(NOT _entry IN_LIST _inner)
          list(APPEND _links ${folder}/${_entry})
        endif()
      elseif(_entry MATCHES "\\.h$")
        list(APPEND _links ${folder}/${_entry})
      endif()
    endforeach()
  else()
    list(APPEND _links ${folder})
  endif()
  foreach(_link ${_links})
    if(NOT EXISTS ${_root}/${_link} AND NOT IS_SYMLINK ${_root}/${_link})
      get_filename_component(_parent ${_root}/${_link} DIRECTORY)
      file(MAKE_DIRECTORY ${_parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${_link} ${_root}/${_link} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${_root})
  else()
    target_include_directories(${target} PUBLIC ${_root})
  endif()
endfunction()

# One test executable per test folder, registered with CTest through gtest.
# PREFIX names the folder's concept before each test ("ui/controls/"), so
# that "ctest -R ^ui/controls/" runs one concept; LABELS labels every test
# of the folder.
function(lumivox_add_test_dir name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "" "PREFIX" "LABELS")
  file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${_arg_UNPARSED_ARGUMENTS} GTest::gtest)
  set(_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1")
  if(_arg_LABELS)
    list(APPEND _properties LABELS "${_arg_LABELS}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 TEST_PREFIX "${_arg_PREFIX}"
    PROPERTIES ${_properties})
endfunction()

# A static library from the sources of one folder (main.cpp excluded); an
# empty folder still gives a library so that programs can link it early.
function(lumivox_add_library name dir folder)
  lumivox_glob_tree(_src ${dir})
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${_src} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  lumivox_include_root(${name} ${folder})
endfunction()

# A program that runs while the build runs (a generator) is built without the
# sanitizers of the preset: its findings would stop the build, and it ships
# with nothing. The flags of the preset stand in CMAKE_<LANG>_FLAGS, so they
# are switched off again for this target alone.
function(lumivox_build_time_tool target)
  target_compile_options(${target} PRIVATE -fno-sanitize=all)
  target_link_options(${target} PRIVATE -fno-sanitize=all)
endfunction()

# A program that loads plug-in packages exports the core's class API
# (the LV_EXPORT symbols of the lumivox namespace) from its executable, so
# that a package's undefined symbols bind to the program's own classes.
function(lumivox_export_core_api target)
  target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol-list=${PROJECT_SOURCE_DIR}/cmake/core-api.list")
endfunction()

# A plug-in library (".plg"): a shared object with its own hidden copy of
# the core. -Bsymbolic keeps its references inside it even where a symbol
# is exported by the program too, and no unique symbols (also not in the
# core, see core/CMakeLists.txt) so that unloading really unloads.
function(lumivox_add_plugin_library name)
  add_library(${name} MODULE ${ARGN})
  target_link_libraries(${name} PRIVATE lumivox_core)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  target_link_options(${name} PRIVATE "LINKER:-Bsymbolic")
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".plg")
endfunction()

# A plug-in package: a shared object that shares the program's core. It is
# compiled against the core's headers (lumivox_core_api) and links no core
# code; its core symbols bind to the program when it is loaded.
function(lumivox_add_plugin_package name)
  add_library(${name} MODULE ${ARGN})
  target_link_libraries(${name} PRIVATE lumivox_core_api)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  set_target_properties(${name} PROPERTIES PREFIX "")
endfunction()

# A library on the programs' start path, linked into executables from its
# static archive where the archive lies beside the shared library found
# (${shared_file}, so that headers and archive are of one installation):
# every shared library costs the dynamic loader a file to map and its own
# relocations at each start of each program. Shared objects (modules,
# plug-ins) link ${shared}: no second copy in a process, and no archive code
# that cannot go into a shared object. Only for libraries without
# process-wide state on files. ${target} is an interface target with the
# include folders of ${shared}; ${ARGN} is what the archive itself needs.
function(lumivox_prefer_static_library target archive shared shared_file)
  set(_dir "")
  foreach(_file IN LISTS shared_file)
    if(EXISTS "${_file}")
      get_filename_component(_dir "${_file}" DIRECTORY)
      break()
    endif()
  endforeach()
  if(_dir)
    find_library(LUMIVOX_ARCHIVE_${archive} NAMES lib${archive}.a HINTS "${_dir}" NO_DEFAULT_PATH)
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(LUMIVOX_ARCHIVE_${archive})
    set(_executable "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
    target_link_libraries(${target} INTERFACE "$<${_executable}:${LUMIVOX_ARCHIVE_${archive}}>"
      "$<$<NOT:${_executable}>:${shared}>" ${ARGN})
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${shared},INTERFACE_INCLUDE_DIRECTORIES>)
  else()
    target_link_libraries(${target} INTERFACE ${shared})
  endif()
endfunction()
