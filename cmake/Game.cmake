# The game is one library: its subsystems call each other through static facades in both
# directions, so folder-level targets would only make cycles.
set(PF_GAME_DIRS core world actors ui minigames monetisation script/config tools)
set(PF_GAME_SOURCES)
foreach(dir ${PF_GAME_DIRS})
  file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND PF_GAME_SOURCES ${s})
endforeach()
find_package(PkgConfig REQUIRED)
find_package(pugixml REQUIRED)
find_package(simdjson REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# Remote configurations carry code: they are applied only when their Ed25519 signature verifies.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
set(PF_GAME_DEPS engine pugixml::pugixml PkgConfig::PCRE2 PkgConfig::SODIUM simdjson::simdjson)
if(TARGET script_interpreter)
  list(APPEND PF_GAME_DEPS script_interpreter)
endif()
pf_library(parcelfarm_game SOURCES ${PF_GAME_SOURCES} DEPS ${PF_GAME_DEPS})
