# The layers' boundaries, checked with the compiler: each case compiles one
# include with the include path of one layer's own sources. A header of a layer above, or of a sibling, must
# not be found; a header of a layer below must be (so a case fails for the
# boundary, not for a broken command line).
set(LAYER_BOUNDARIES
  # layer      header                     found?
  "common      platform/process.h         no"
  "platform    common/result.h            yes"
  "platform    keychain/secret_store.h    no"
  "platform    assets/asset_table.h       no"
  "assets      platform/runtime.h         yes"
  "assets      shell/command.h            no"
  "keychain    platform/spawn.h           yes"
  "keychain    updater/semver.h           no"
  "keychain    app/session_keychain.h     no"
  "updater     shell/command.h            no"
  "updater     keychain/secret_store.h    no"
  "shell       assets/asset_server.h      yes"
  "shell       updater/updater.h          no"
  "shell       keychain/secret_store.h    no"
  "shell       app/run.h                  no"
  "app         shell/window_shell.h       yes")

set(boundary_dir "${CMAKE_CURRENT_BINARY_DIR}/layer_boundaries")
foreach(case IN LISTS LAYER_BOUNDARIES)
  string(REGEX REPLACE " +" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 header)
  list(GET fields 2 found)
  string(MAKE_C_IDENTIFIER "${header}" header_id)
  if(found STREQUAL "no")
    set(name "LayerBoundary.${layer}_cannot_include_${header_id}")
  else()
    set(name "LayerBoundary.${layer}_includes_${header_id}")
  endif()
  set(source "${boundary_dir}/${layer}_${header_id}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${header}\"\n")
  # The layer's own include path: its folder and every layer it links,
  # privately or not (what its .cpp files are compiled with).
  set(includes "$<TARGET_PROPERTY:tavimek_${layer},INCLUDE_DIRECTORIES>")
  add_test(NAME "${name}"
    COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 -fsyntax-only
            "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>" "${source}"
    COMMAND_EXPAND_LISTS)
  if(found STREQUAL "no")
    set_tests_properties("${name}" PROPERTIES
      PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
  endif()
endforeach()
