# One static library per source folder: every .cpp in the folder belongs to it.
# src/layers.txt orders the folders; a folder's library links the libraries of the
# folders below it and nothing above, so a call that runs upward fails to link.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/layers.txt wvt_layer_lines REGEX "^[^#]")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/layers.txt)

function(wvt_folder_target folder out)
  string(REPLACE "/" "_" name "wvt_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The libraries a folder may link, nearest layer first.
function(wvt_lower_libraries folder out)
  set(below "")
  set(found FALSE)
  set(narrowed FALSE)
  foreach(line ${wvt_layer_lines})
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(GET words 0 first)
    if(first MATCHES ":$")
      string(REGEX REPLACE ":$" "" first "${first}")
      if(first STREQUAL folder)
        list(REMOVE_AT words 0)
        set(narrowed TRUE)
        set(narrow ${words})
      endif()
      set(words ${first})
    endif()
    list(FIND words ${folder} at)
    if(NOT at EQUAL -1)
      set(found TRUE)
      break()
    endif()
    list(PREPEND below ${words})
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "src/${folder} is missing from src/layers.txt")
  endif()
  if(narrowed)
    set(below ${narrow})
  endif()
  set(libs "")
  foreach(f ${below})
    wvt_folder_target(${f} lib)
    list(APPEND libs ${lib})
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# wvt_library(name [libraries...] [ALONE files...]): the files after ALONE are compiled
# alone, outside the eight-file units, because their own helpers share names with a
# neighbour's.
function(wvt_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALONE")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/src/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  # Most files here are small beside the headers they include (Qt's above all): compiled
  # eight to a unit, the headers are read once for eight.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(arg_ALONE)
    set_source_files_properties(${arg_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  wvt_lower_libraries(${folder} lower)
  target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS} PRIVATE ${lower})
endfunction()

# The program and the tests link the top folder, which brings every folder below.
function(wvt_link_all target)
  target_link_libraries(${target} PRIVATE wvt_app
    Qt6::Widgets Qt6::Gui Qt6::Core EXPAT::EXPAT ZLIB::ZLIB PNG::PNG JPEG::JPEG
    CURL::libcurl PkgConfig::OPENJP2 PkgConfig::PCRE2 Threads::Threads)
endfunction()
