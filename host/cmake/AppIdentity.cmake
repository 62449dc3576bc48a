# The application's identity for the C++ code: the product name, executable
# name and bundle id set beside project() in the top CMakeLists, and the
# version project() states, written into a generated header. Code and tests
# that mean "this application" include app_identity.h by linking
# tavimek_identity; nothing else spells these values.
set(TAVIMEK_IDENTITY_DIR "${CMAKE_BINARY_DIR}/generated/identity")
configure_file("${CMAKE_CURRENT_LIST_DIR}/../src/app/app_identity.h.in"
               "${TAVIMEK_IDENTITY_DIR}/app_identity.h" @ONLY)
add_library(tavimek_identity INTERFACE)
target_include_directories(tavimek_identity INTERFACE "${TAVIMEK_IDENTITY_DIR}")
