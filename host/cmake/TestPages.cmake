# Test pages served by the test shells. A page folder is copied into the
# build tree together with "/bridge.js", the page's own bridge client
# bundled from web/src (tests/page_client/bridge.ts), and the copy is
# compressed into an asset table like the app's own pages.

set(_page_client "${CMAKE_CURRENT_LIST_DIR}/../tests/page_client/bridge.ts")
set(_web_dir "${CMAKE_CURRENT_LIST_DIR}/../../web")
find_program(TAVIMEK_ESBUILD esbuild HINTS "${_web_dir}/node_modules/.bin" NO_DEFAULT_PATH)
if(NOT TAVIMEK_ESBUILD)
  message(FATAL_ERROR "esbuild not found in web/node_modules: install the page's packages first "
                      "(make test does)")
endif()
file(GLOB _bridge_sources CONFIGURE_DEPENDS "${_web_dir}/src/bridge/*.ts" "${_web_dir}/src/outcome/*.ts")

# tavimek_test_pages(<table name> <page folder> <generated source variable>)
function(tavimek_test_pages name pages out_var)
  file(GLOB_RECURSE page_files CONFIGURE_DEPENDS "${pages}/*")
  set(staged "${CMAKE_CURRENT_BINARY_DIR}/pages/${name}")
  set(generated "${CMAKE_BINARY_DIR}/generated/${name}.cpp")
  add_custom_command(
    OUTPUT "${generated}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${staged}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${pages}" "${staged}"
    COMMAND "${TAVIMEK_ESBUILD}" "${_page_client}" --bundle --format=esm --target=es2022
            --log-level=warning "--outfile=${staged}/bridge.js"
    COMMAND embed_assets "${staged}" "${generated}" "${name}"
    DEPENDS embed_assets ${page_files} "${_page_client}" ${_bridge_sources}
            "${TAVIMEK_CONTRACT_JSON}"
    WORKING_DIRECTORY "${_web_dir}/.."
    COMMENT "Test pages ${name} with the page's bridge client"
    VERBATIM)
  set(${out_var} "${generated}" PARENT_SCOPE)
endfunction()
