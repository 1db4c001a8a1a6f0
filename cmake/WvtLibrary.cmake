# One static library per source folder: every .cpp in the folder belongs to it.
set_property(GLOBAL PROPERTY WVT_LIBRARIES "")

function(wvt_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/src/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY WVT_LIBRARIES ${name})
endfunction()

# Links every folder library as one group: the subsystems call each other
# (the frame calls the pages, the pages log through the frame).
function(wvt_link_all target)
  get_property(libs GLOBAL PROPERTY WVT_LIBRARIES)
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>"
    Qt6::Widgets Qt6::Gui Qt6::Core EXPAT::EXPAT ZLIB::ZLIB PNG::PNG JPEG::JPEG
    CURL::libcurl PkgConfig::OPENJP2 PkgConfig::PCRE2 Threads::Threads)
endfunction()
