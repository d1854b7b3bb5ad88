# Every third-party library comes from Debian's packages (scripts/bootstrap installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Bullet REQUIRED)  # the module: Debian's BulletConfig.cmake is broken
find_package(RecastNavigation REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The desktop window: SDL2 for the window and devices, GL 3.3 core through epoxy, Dear ImGui
# (Debian's static archive has the SDL and OpenGL3 backends in it) and OpenAL Soft for sound.
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

add_library(korvane_deps INTERFACE)
add_library(korvane::deps ALIAS korvane_deps)
# Third-party headers are system headers so that -Werror applies to our code only.
target_include_directories(korvane_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(korvane_deps INTERFACE
  ${BULLET_LIBRARIES}
  RecastNavigation::Recast RecastNavigation::Detour
  RecastNavigation::DetourCrowd RecastNavigation::DetourTileCache
  pugixml::pugixml CURL::libcurl SQLite::SQLite3 nlohmann_json::nlohmann_json
  PkgConfig::STB SDL2::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::OPENAL Threads::Threads)

if(KORVANE_TESTS)
  find_package(GTest REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(KORVANE_BENCH)
  find_package(benchmark REQUIRED)
endif()
