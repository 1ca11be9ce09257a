#!/bin/sh
# Strips a program as Debian's packaging tools do: the symbols it does not need to run, and
# the compiler's signature (.comment) and .note sections. The package build's strip command.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
