# CPack reads this in a build that was not made for the package: its compiler flags are not
# Debian's and its programs are not stripped as Debian's are, so lintian would find fault
# with what it made. The package comes from the deb preset instead.
message(FATAL_ERROR "korvel: this build is not the package's; build the Debian package with "
                    "'cmake --preset deb && cmake --build --preset deb && cpack --preset deb' "
                    "(./dev deb also checks it)")
