# The content-type table has one source, contract/content-types.json, which
# the page-side servers read too. This turns it into a C++ header at
# configure time (editing the JSON reconfigures) for the tavimek_content_types
# INTERFACE target. Every value is checked before it is written into code.
set(TAVIMEK_CONTRACT_DIR "${CMAKE_CURRENT_LIST_DIR}/../../contract")
set(_types_json "${TAVIMEK_CONTRACT_DIR}/content-types.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_types_json}")
file(READ "${_types_json}" _types)

function(_tavimek_checked_type out json_text)
  string(JSON _value ERROR_VARIABLE _error GET "${json_text}" ${ARGN})
  if(_error OR NOT _value MATCHES "^[a-z]+/[a-z0-9.+-]+$")
    message(FATAL_ERROR "${_types_json}: ${ARGN} is no content type: ${_value} ${_error}")
  endif()
  set(${out} "${_value}" PARENT_SCOPE)
endfunction()

string(JSON _count ERROR_VARIABLE _error LENGTH "${_types}" byExtension)
if(_error OR _count EQUAL 0)
  message(FATAL_ERROR "${_types_json}: no byExtension table ${_error}")
endif()
set(TAVIMEK_CONTENT_TYPE_ENTRIES "")
math(EXPR _last "${_count} - 1")
foreach(_index RANGE ${_last})
  string(JSON _extension MEMBER "${_types}" byExtension ${_index})
  if(NOT _extension MATCHES "^\\.[a-z0-9]+$")
    message(FATAL_ERROR "${_types_json}: '${_extension}' is no lower-case extension")
  endif()
  _tavimek_checked_type(_type "${_types}" byExtension "${_extension}")
  string(APPEND TAVIMEK_CONTENT_TYPE_ENTRIES "    {\"${_extension}\", \"${_type}\"},\n")
endforeach()
set(TAVIMEK_CONTENT_TYPE_COUNT ${_count})
_tavimek_checked_type(TAVIMEK_UNKNOWN_CONTENT_TYPE "${_types}" unknown)
_tavimek_checked_type(TAVIMEK_ERROR_CONTENT_TYPE "${_types}" errorBody)

set(TAVIMEK_CONTENT_TYPES_DIR "${CMAKE_BINARY_DIR}/generated/content_types")
configure_file("${CMAKE_CURRENT_LIST_DIR}/../src/assets/content_type_table.h.in"
               "${TAVIMEK_CONTENT_TYPES_DIR}/assets/content_type_table.h" @ONLY)
add_library(tavimek_content_types INTERFACE)
target_include_directories(tavimek_content_types INTERFACE "${TAVIMEK_CONTENT_TYPES_DIR}")
