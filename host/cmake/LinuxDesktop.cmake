# The app as a Linux desktop application: the desktop entry, the AppStream
# metainfo and the icon theme's sizes, generated from the identity beside
# project(); where `cmake --install` puts them; and the Debian package
# (`cpack -G DEB`, or the target package_deb). Only the strings a desktop
# shows besides the identity are written here, once each.
include(GNUInstallDirs)

set(TAVIMEK_SUMMARY_ES "Cliente de escritorio de la plataforma de operaciones Tavimek")
set(TAVIMEK_SUMMARY_EN "Desktop client of the Tavimek operations platform")
set(TAVIMEK_DESCRIPTION_ES
    "Abre los nueve módulos de la plataforma (Chat Principal, Escenarios, Field Core, Workspace, Lienzo, Bitácora, Rezera y Evaluación) en una sola ventana. Sin un servidor, cada pantalla trabaja sobre un día de muestra incluido y lo indica.")
set(TAVIMEK_DESCRIPTION_EN
    "Opens the platform's nine modules (main chat, scenarios, Field Core, workspace, canvas, log, Rezera and evaluation) in one window. Without a backend every screen runs on a built-in sample day and says so.")
set(TAVIMEK_DEVELOPER "Tavimek")
set(TAVIMEK_LICENSE "LicenseRef-proprietary")
set(TAVIMEK_HOMEPAGE "https://github.com/tavimek/tavimek-desktop")
# Stores show screenshots from addresses. A release publishes the build's
# capture of its first screen (scripts/run-app --headless writes
# build/first-screen.png) as the asset first-screen.png of the release
# tagged v<version>, which is where this points.
set(TAVIMEK_SCREENSHOT_URL
    "${TAVIMEK_HOMEPAGE}/releases/download/v${PROJECT_VERSION}/first-screen.png")
# The release's date: the build's, or SOURCE_DATE_EPOCH's for a
# reproducible build.
string(TIMESTAMP TAVIMEK_RELEASE_DATE "%Y-%m-%d" UTC)
set(TAVIMEK_PACKAGE_MAINTAINER "Tavimek <desktop@tavimek.mx>" CACHE STRING
    "Maintainer field of the Debian package")

set(TAVIMEK_LINUX_DIR "${CMAKE_BINARY_DIR}/linux")
set(TAVIMEK_DESKTOP_FILE "${TAVIMEK_LINUX_DIR}/${TAVIMEK_BUNDLE_ID}.desktop")
set(TAVIMEK_METAINFO_FILE "${TAVIMEK_LINUX_DIR}/${TAVIMEK_BUNDLE_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/packaging/linux/desktop-entry.desktop.in"
               "${TAVIMEK_DESKTOP_FILE}" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/linux/metainfo.xml.in"
               "${TAVIMEK_METAINFO_FILE}" @ONLY)

# The icon theme's sizes, rendered from the icon's vector drawing.
set(TAVIMEK_ICON_SOURCE "${PROJECT_SOURCE_DIR}/icons/app-icon.svg")
set(TAVIMEK_THEME_ICON_SIZES 16 24 32 48 64 128 256 512)
set(TAVIMEK_THEME_ICONS_DIR "${TAVIMEK_LINUX_DIR}/hicolor")
add_executable(theme_icons tools/theme_icons.cpp)
target_link_libraries(theme_icons PRIVATE PkgConfig::GDK_PIXBUF)
set(theme_icon_files "")
foreach(side IN LISTS TAVIMEK_THEME_ICON_SIZES)
  list(APPEND theme_icon_files
       "${TAVIMEK_THEME_ICONS_DIR}/${side}x${side}/apps/${TAVIMEK_BUNDLE_ID}.png")
endforeach()
add_custom_command(
  OUTPUT ${theme_icon_files}
  COMMAND theme_icons "${TAVIMEK_ICON_SOURCE}" "${TAVIMEK_THEME_ICONS_DIR}" "${TAVIMEK_BUNDLE_ID}"
          ${TAVIMEK_THEME_ICON_SIZES}
  DEPENDS theme_icons "${TAVIMEK_ICON_SOURCE}"
  COMMENT "Rendering icons/app-icon.svg at the icon theme's sizes"
  VERBATIM)
add_custom_target(tavimek_theme_icons ALL DEPENDS ${theme_icon_files})

# --- cmake --install: where desktops look for each file ---------------------
install(TARGETS tavimek-desktop-shell RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${TAVIMEK_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TAVIMEK_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${TAVIMEK_THEME_ICONS_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${TAVIMEK_ICON_SOURCE}" RENAME "${TAVIMEK_BUNDLE_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# --- the Debian package -------------------------------------------------------
# The package's copy of the executable carries the bundle type "deb" in its
# marker, so its updater leaves updating to the package manager.
add_executable(mark_bundle_type tools/mark_bundle_type.cpp)
set(TAVIMEK_PACKAGE_BUNDLE_TYPE deb)
set(TAVIMEK_MARK_TOOL "$<TARGET_FILE:mark_bundle_type>")
configure_file("${PROJECT_SOURCE_DIR}/packaging/linux/mark-package.cmake.in"
               "${TAVIMEK_LINUX_DIR}/mark-package.cmake.gen" @ONLY)
file(GENERATE OUTPUT "${TAVIMEK_LINUX_DIR}/mark-package.cmake"
     INPUT "${TAVIMEK_LINUX_DIR}/mark-package.cmake.gen")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${TAVIMEK_EXECUTABLE}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${TAVIMEK_DEVELOPER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TAVIMEK_SUMMARY_EN}")
set(CPACK_PACKAGE_DESCRIPTION "${TAVIMEK_DESCRIPTION_EN}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TAVIMEK_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_PRE_BUILD_SCRIPTS "${TAVIMEK_LINUX_DIR}/mark-package.cmake")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVIMEK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
# The libraries it links, as dpkg-shlibdeps reads them from the executable,
# after the design's fonts, which no library names.
set(TAVIMEK_FONT_PACKAGES_FILE "${PROJECT_SOURCE_DIR}/packaging/linux/font-packages.txt")
file(STRINGS "${TAVIMEK_FONT_PACKAGES_FILE}" TAVIMEK_FONT_PACKAGES REGEX "^[a-z0-9]")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${TAVIMEK_FONT_PACKAGES_FILE}")
list(JOIN TAVIMEK_FONT_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Session values go to the Secret Service; a desktop without one needs its
# keyring daemon.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | org.freedesktop.secrets")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)

add_custom_target(package_deb
  COMMAND "${CMAKE_CPACK_COMMAND}" -G DEB --config "${CMAKE_BINARY_DIR}/CPackConfig.cmake"
  DEPENDS tavimek-desktop-shell tavimek_theme_icons mark_bundle_type
  COMMENT "Building the Debian package in ${CPACK_PACKAGE_DIRECTORY}"
  VERBATIM)
