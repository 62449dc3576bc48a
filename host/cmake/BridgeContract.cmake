# The bridge contract and the host's own page scripts, made at build time.
#
# contract/bridge.json at the repository root names everything the host and
# the page must agree on (script world, message handler, DOM events, command
# names, session secret keys, error codes, limits). The build turns it into
# <contract/bridge_contract.h> on the INTERFACE target tavimek_contract,
# and contract/commands.json into <contract/bridge_commands.h>.
# The scripts the host injects into the page (host/src/shell/scripts/*.js)
# are compiled into the executable byte for byte by
# tavimek_embed_host_scripts().

set(TAVIMEK_CONTRACT_JSON "${TAVIMEK_CONTRACT_DIR}/bridge.json")
set(TAVIMEK_CONTRACT_GENERATED "${CMAKE_BINARY_DIR}/generated/contract")
set(TAVIMEK_CONTRACT_HEADER "${TAVIMEK_CONTRACT_GENERATED}/contract/bridge_contract.h")

add_custom_command(
  OUTPUT "${TAVIMEK_CONTRACT_HEADER}"
  COMMAND "${CMAKE_COMMAND}" "-DINPUT=${TAVIMEK_CONTRACT_JSON}" "-DOUTPUT=${TAVIMEK_CONTRACT_HEADER}"
          -P "${CMAKE_CURRENT_LIST_DIR}/contract_header.cmake"
  DEPENDS "${TAVIMEK_CONTRACT_JSON}" "${CMAKE_CURRENT_LIST_DIR}/contract_header.cmake"
  COMMENT "Generating the bridge contract header from contract/bridge.json"
  VERBATIM)

# Each command's shape (contract/commands.json): its argument reader, answer
# and event writers, <contract/bridge_commands.h>. Node writes it, the same
# script that writes the page's side (scripts/bridge-commands.mjs).
find_program(TAVIMEK_NODE node REQUIRED)
set(TAVIMEK_COMMANDS_JSON "${TAVIMEK_CONTRACT_DIR}/commands.json")
set(TAVIMEK_COMMANDS_SCRIPT "${TAVIMEK_CONTRACT_DIR}/../scripts/bridge-commands.mjs")
set(TAVIMEK_COMMANDS_HEADER "${TAVIMEK_CONTRACT_GENERATED}/contract/bridge_commands.h")
add_custom_command(
  OUTPUT "${TAVIMEK_COMMANDS_HEADER}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${TAVIMEK_CONTRACT_GENERATED}/contract"
  COMMAND "${TAVIMEK_NODE}" "${TAVIMEK_COMMANDS_SCRIPT}" cpp "${TAVIMEK_COMMANDS_HEADER}"
  DEPENDS "${TAVIMEK_CONTRACT_JSON}" "${TAVIMEK_COMMANDS_JSON}" "${TAVIMEK_COMMANDS_SCRIPT}"
  COMMENT "Generating the command readers from contract/commands.json"
  VERBATIM)

add_custom_target(tavimek_contract_header DEPENDS "${TAVIMEK_CONTRACT_HEADER}"
                                                  "${TAVIMEK_COMMANDS_HEADER}")
add_library(tavimek_contract INTERFACE)
target_include_directories(tavimek_contract INTERFACE "${TAVIMEK_CONTRACT_GENERATED}")
target_link_libraries(tavimek_contract INTERFACE nlohmann_json::nlohmann_json)
add_dependencies(tavimek_contract tavimek_contract_header)

set(TAVIMEK_EMBED_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/embed_scripts.cmake")
set(TAVIMEK_HOST_SCRIPTS_DIR "${CMAKE_CURRENT_LIST_DIR}/../src/shell/scripts")

# Compiles scripts into `target`: each <dir>/<name>.js becomes
# tavimek::shell::scripts::<name>() (see shell/scripts/host_scripts.h), in
# the generated source <build>/generated/<output>.
function(tavimek_embed_scripts target output)
  set(generated "${CMAKE_BINARY_DIR}/generated/${output}")
  list(JOIN ARGN "," inputs)
  add_custom_command(
    OUTPUT "${generated}"
    COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${generated}" "-DINPUTS=${inputs}"
            -P "${TAVIMEK_EMBED_SCRIPTS}"
    DEPENDS ${ARGN} "${TAVIMEK_EMBED_SCRIPTS}"
    COMMENT "Embedding ${output}"
    VERBATIM)
  target_sources(${target} PRIVATE "${generated}")
endfunction()

# The host's own page scripts.
function(tavimek_embed_host_scripts target)
  set(dir "${TAVIMEK_HOST_SCRIPTS_DIR}")
  target_sources(${target} PRIVATE "${dir}/host_scripts.cpp")
  tavimek_embed_scripts(${target} host_scripts_embedded.cpp "${dir}/relay.js" "${dir}/link_clicks.js")
endfunction()
