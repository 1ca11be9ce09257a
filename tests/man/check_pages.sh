#!/usr/bin/env bash
# tests/man/check_pages.sh MAN_DIR PROGRAM...: each program's manual page in MAN_DIR
# (NAME.1.gz) renders without a warning from man, and its OPTIONS section lists exactly the
# long options that the program's --help lists.
set -euo pipefail
command -v man >/dev/null || { echo "check_pages.sh: man is missing (the Debian package man-db; ./dev test installs it)" >&2; exit 2; }
man_dir=$1
shift
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

for program in "$@"; do
  [ -n "$program" ] || continue  # a program not built in this configuration
  name=$(basename "$program")
  page=$man_dir/$name.1.gz
  [ -f "$page" ] || { fail "$name: no manual page $page"; continue; }

  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$name: man warns: $warnings"

  # The long options of the usage's list, and those that head an entry of the page's OPTIONS.
  usage_options=$("$program" --help | sed -nE 's/^  (-[[:alnum:]], )?(--[[:alnum:]-]+).*/\2/p' | sort)
  page_options=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null |
    sed -n '/^OPTIONS$/,/^[A-Z]/p' | sed -nE 's/^       (-[[:alnum:]], )?(--[[:alnum:]-]+).*/\2/p' | sort)
  [ -n "$usage_options" ] || fail "$name: --help lists no options"
  [ "$usage_options" = "$page_options" ] ||
    fail "$name: the options of --help and of the manual page differ:" \
      "$(diff <(echo "$usage_options") <(echo "$page_options") | grep '^[<>]' | tr '\n' ' ')" \
      "(< only in --help, > only in the page)"
done

[ "$failures" -eq 0 ] || exit 1
echo "check_pages: passed"
