# The web build (em++, from scripts/web): the game library and the engine on
# the browser backend, linked into build-web/site/zorm.js + zorm.wasm, with the
# assets of the desktop build packed beside them (zorm.data) and the page.
# build-web/site/ holds only what a web server publishes.
# No JNI host and no tinyxml2 here: the browser's own XML parser stands in.
set(ZORM_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build-web-assets-first" CACHE PATH "What the first screens need, laid out for the browser (tools/web_assets.py)")
set(ZORM_WEB_LATER "${CMAKE_SOURCE_DIR}/build-web-assets-later" CACHE PATH "The rest, fetched by the page behind the first screen (zorm-more.data and its index)")
set(ZORM_WEB_FONTS "${CMAKE_SOURCE_DIR}/build-web-assets-fonts" CACHE PATH "The game's fonts, served beside the page")
if(NOT EXISTS "${ZORM_WEB_ASSETS}/locale" OR NOT EXISTS "${ZORM_WEB_LATER}/zorm-more.json")
  message(FATAL_ERROR "no assets in ${ZORM_WEB_ASSETS} (scripts/web lays them out from the desktop build's)")
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# The engine on the browser's backend, and the game's layers, as the desktop
# build compiles them (engine/, game/); the web host is the web program's
# (app/web/host), the run's start and stop the desktop's (app/common).
add_subdirectory(engine)
add_subdirectory(game)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp ${CMAKE_SOURCE_DIR}/app/web/host/*.cpp)
list(APPEND WEB_APP_SOURCES ${CMAKE_SOURCE_DIR}/app/common/GameRun.cpp)

add_executable(zorm_web ${WEB_APP_SOURCES} ${ZORM_GAME_OBJECTS} $<TARGET_OBJECTS:zorm_engine>)
set(ZORM_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(zorm_web PROPERTIES OUTPUT_NAME zorm SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${ZORM_WEB_SITE}")
target_include_directories(zorm_web PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/game /usr/include/stb)
set(ZORM_WEB_LINK
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -lidbfs.js
  -lwebsocket.js
  "--preload-file=${ZORM_WEB_ASSETS}@/assets")
target_link_options(zorm_web PRIVATE ${ZORM_WEB_LINK})
set_property(TARGET zorm_web APPEND PROPERTY LINK_DEPENDS "${ZORM_WEB_ASSETS}.stamp")

# The page, its manifest and service worker, beside the module (laid out at every build).
add_custom_target(zorm_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/app/web/page ${ZORM_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZORM_WEB_FONTS} ${ZORM_WEB_SITE}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZORM_WEB_LATER}/zorm-more.data ${ZORM_WEB_LATER}/zorm-more.json
          ${ZORM_WEB_LATER}/zorm-more-2x.data ${ZORM_WEB_LATER}/zorm-more-2x.json
          ${ZORM_WEB_SITE}
  DEPENDS zorm_web
  COMMENT "Laying out the page")
