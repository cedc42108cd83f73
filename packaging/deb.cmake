# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of veltrano and ts850sim (make deb): CPack's DEB
# generator over the install, with the manual pages and the changelog
# compressed as Debian keeps them, the changelog of this native package as
# /usr/share/doc/veltrano/changelog.gz and the machine-readable copyright
# made from COPYING and the programs' copyright line.
set(VELTRANO_DEB_MAINTAINER "VELTRANO authors <veltrano@example.org>" CACHE STRING
  "The Maintainer of the Debian package")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(VELTRANO_DEB_DIR ${PROJECT_BINARY_DIR}/deb)
set(VELTRANO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/veltrano)

# What is read here at configure time configures again when it changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/COPYING
  ${PROJECT_SOURCE_DIR}/src/version.h.in ${PROJECT_SOURCE_DIR}/packaging/changelog)

# The changelog's newest entry is this release.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelogTop LIMIT_COUNT 1)
if(NOT changelogTop MATCHES "^veltrano \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins \"${changelogTop}\", not an entry for ${PROJECT_VERSION}")
endif()

# debian/copyright's format: the programs' copyright line, and the licence
# as COPYING gives it (GPL version 3 or later, its full text in Debian's
# common licences).
file(READ ${PROJECT_SOURCE_DIR}/COPYING licence)
string(FIND "${licence}" "GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007" gpl3)
string(REGEX MATCH "    This program is free software[^<]*<https://www.gnu.org/licenses/>\\." notice "${licence}")
if(gpl3 EQUAL -1 OR NOT notice MATCHES "either version 3 of the License, or\n    \\(at your option\\) any later")
  message(FATAL_ERROR "COPYING is not the GNU GPL version 3 with its notice for \"version 3 or later\"")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/src/version.h.in copyrightLine REGEX "\"Copyright \\(C\\) ")
string(REGEX REPLACE ".*\"Copyright \\(C\\) ([^\\\\]*)\\.\\\\n\".*" "\\1" holder "${copyrightLine}")
string(REGEX REPLACE "\n    " "\n " notice "${notice}")
string(REGEX REPLACE "^    " " " notice "${notice}")
string(REPLACE "\n\n" "\n .\n" notice "${notice}")
file(WRITE ${VELTRANO_DEB_DIR}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: veltrano\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: GPL-3+\n"
  "\n"
  "License: GPL-3+\n"
  "${notice}\n"
  " .\n"
  " On Debian systems, the complete text of the GNU General Public License\n"
  " version 3 can be found in \"/usr/share/common-licenses/GPL-3\".\n")

# gzip -9n: the most compression, and no name or time in the header.
set(compressed)
foreach(source man/veltrano.1 man/ts850sim.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${VELTRANO_DEB_DIR}/${name}.gz
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/${source} ${VELTRANO_DEB_DIR}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressed ${VELTRANO_DEB_DIR}/${name}.gz)
endforeach()
add_custom_target(veltrano_deb_files ALL DEPENDS ${compressed})
install(FILES ${VELTRANO_DEB_DIR}/veltrano.1.gz ${VELTRANO_DEB_DIR}/ts850sim.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VELTRANO_DEB_DIR}/changelog.gz ${VELTRANO_DEB_DIR}/copyright DESTINATION ${VELTRANO_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELTRANO_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "terminal front panel for the Kenwood TS-850S transceiver")
set(CPACK_PACKAGE_DESCRIPTION "\
veltrano drives a Kenwood TS-850S HF transceiver over its IF-232C serial
interface from an 80x25 colour terminal, at the radio or over SSH: one
screen mirrors the radio, single keys send its CAT commands. It keeps the
radio's memory channels in files, logs contacts (with an ADIF export for
logging programs and LoTW) and shares the radio with WSJT-X, fldigi and
loggers through a rigctld-compatible network port.
.
ts850sim is a simulated TS-850S on a pseudo-terminal, for trying the
program or any other CAT software.")
include(CPack)
