# Link-time optimisation for the filter alone: its own copies of the objects
# of the kernel, the rules, the join driver and the text library, compiled
# for it, so that calls between them are inlined across files. The shared
# kernel, the DLLs, the archives that are installed and the objects the tests
# link stay as they are. GCC only (its LTO objects need no other linker).
#
#   ZEMRAK_FILTER_LTO  on by default where GCC can do it; off in the checked
#                      builds, whose filter keeps the plain objects.
include(CheckIPOSupported)

set(zemrak_filter_lto_default OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32 AND NOT EMSCRIPTEN
   AND NOT ZEMRAK_SANITIZE AND NOT ZEMRAK_FUZZ)
  check_ipo_supported(RESULT zemrak_ipo_supported LANGUAGES CXX)
  if(zemrak_ipo_supported)
    set(zemrak_filter_lto_default ON)
  endif()
endif()
option(ZEMRAK_FILTER_LTO "Link the filter with link-time optimisation (GCC)"
       ${zemrak_filter_lto_default})

# zemrak_lto_objects(COPY TARGET): an object library COPY of TARGET's sources,
# with its include folders, definitions and options (those it takes from the
# targets it links included), compiled for link-time optimisation.
function(zemrak_lto_objects copy target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(paths)
  foreach(source IN LISTS sources)
    if(IS_ABSOLUTE "${source}")
      list(APPEND paths "${source}")
    else()
      list(APPEND paths "${source_dir}/${source}")
    endif()
  endforeach()
  add_library(${copy} OBJECT ${paths})
  target_include_directories(${copy} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${copy} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${copy} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
  foreach(property CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN POSITION_INDEPENDENT_CODE)
    get_target_property(value ${target} ${property})
    if(NOT value STREQUAL "value-NOTFOUND")
      set_property(TARGET ${copy} PROPERTY ${property} ${value})
    endif()
  endforeach()
  set_property(TARGET ${copy} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  # A source generated in TARGET's folder is written by TARGET's build.
  add_dependencies(${copy} ${target})
endfunction()
