# Debian ships Recast/Detour without a CMake config: find the headers and the four
# libraries and wrap them as imported targets.
find_path(RecastNavigation_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
set(_rn_targets)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RecastNavigation_${lib}_LIBRARY NAMES ${lib})
  list(APPEND _rn_targets RecastNavigation_${lib}_LIBRARY)
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation
  REQUIRED_VARS RecastNavigation_INCLUDE_DIR ${_rn_targets})

if(RecastNavigation_FOUND)
  foreach(lib Recast Detour DetourCrowd DetourTileCache)
    if(NOT TARGET RecastNavigation::${lib})
      add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${lib} PROPERTIES
        IMPORTED_LOCATION "${RecastNavigation_${lib}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY
    INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
  set_property(TARGET RecastNavigation::DetourTileCache APPEND PROPERTY
    INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
endif()
