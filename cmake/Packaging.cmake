# SPDX-License-Identifier: MIT
# The Debian package of the installation, made by CPack (scripts/package builds it):
# zenthra_<version>_<arch>.deb with what the install rules put under /usr. Its libraries are not
# written here: dpkg-shlibdeps reads them off the two programs, so the package depends on the
# libraries they link (Qt 6 and the C and C++ run-time); and on the one package of data they read,
# which no library lookup finds: GNOME's location data of zenthra-report --city.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenthra)
set(CPACK_PACKAGE_VENDOR "Zenthra developers")
set(CPACK_PACKAGE_CONTACT "Zenthra developers <maintainers@zenthra.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zenthra.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator of the sun's position for one place")
# The extended description below the summary line; CPack indents its lines and writes " ." for
# the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Zenthra takes a latitude and a longitude, or a city or weather station by its
name, a date, a local time and a time zone, and reports sunrise and sunset
with their azimuths, civil twilight, solar noon, the sun's azimuth and altitude
at that time, the equation of time and the declination. It draws the sun's
hourly path over the earth and the analemma in three views, and charts the
year's daylight and the sun-path diagram of the place.

A precise solar model finds the events to within a second: sunrise and sunset,
civil, nautical and astronomical twilight, the blue hour and the golden hour,
for the observer's elevation and air, and the length of a pole's shadow.

The package holds the window, zenthra, and the command-line program
zenthra-report, which prints the same report, tables of sun times for a range
of dates in any time zone, every event of each date, CSV and JSON, and writes
the plots and charts as images.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgweather-4-common")
# The window's layout is measured in Liberation Sans and falls back to the condensed DejaVu face,
# then the regular one; fonts are found by no library lookup, so they are recommended rather
# than required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_STRIP_FILES ON)
# Control files with the modes dpkg and lintian expect (0644, scripts 0755).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
