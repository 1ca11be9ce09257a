# Fills a manual page from its template: a template line `.\" table: HEADER` becomes the
# Markdown table of `markdown` whose first row is HEADER, as tbl(1) lays it out; every other
# line is copied. The README and the manual pages so share one source for their tables.
#
#   awk -v markdown=README.md -f tools/man-tables.awk docs/man/korvel.1.in > korvel.1
function fail(message) {
  print "man-tables: " message > "/dev/stderr"
  failed = 1
  exit 1
}

# The cells of a Markdown table row, trimmed, into `cells`; returns their number.
function split_row(row, cells,    n, i) {
  sub(/^[ \t]*\|/, "", row)
  sub(/\|[ \t]*$/, "", row)
  n = split(row, cells, "|")
  for (i = 1; i <= n; i++) {
    sub(/^[ \t]+/, "", cells[i])
    sub(/[ \t]+$/, "", cells[i])
  }
  return n
}

# A Markdown cell as roff text: `code` in bold with its hyphens as minus signs (they are
# typed as they stand), backslashes escaped, and a leading \& so that no cell reads as a
# request.
function roff(text,    out, c, i, code) {
  out = "\\&"
  code = 0
  for (i = 1; i <= length(text); i++) {
    c = substr(text, i, 1)
    if (c == "`") {
      out = out (code ? "\\fR" : "\\fB")
      code = !code
    } else if (c == "\\") {
      out = out "\\e"
    } else if (c == "-" && code) {
      out = out "\\-"
    } else if (c == "@") {
      fail("a cell holds tbl's column separator @: " text)
    } else {
      out = out c
    }
  }
  return out (code ? "\\fR" : "")
}

function print_table(header,    n, r, i, columns, cells, format, line) {
  columns = split_row(rows[header, 1], cells)
  print ".TS"
  print "tab(@);"
  format = ""
  for (i = 1; i <= columns; i++) format = format (i > 1 ? " " : "") "lb"
  print format
  format = ""
  for (i = 1; i < columns; i++) format = format "l "
  print format "lx."
  for (r = 1; r <= count[header]; r++) {
    n = split_row(rows[header, r], cells)
    if (n != columns) fail("a row of table '" header "' has " n " cells, not " columns)
    line = ""
    for (i = 1; i < columns; i++) line = line roff(cells[i]) "@"
    print line "T{"
    print roff(cells[columns])
    print "T}"
  }
  print ".TE"
}

BEGIN {
  if (markdown == "") fail("no markdown file given (-v markdown=FILE)")
  header = ""
  while ((status = (getline line < markdown)) > 0) {
    if (line !~ /^\|/) {
      header = ""
    } else if (header == "") {
      header = line
      count[header] = 1
      rows[header, 1] = line
    } else if (line !~ /^\|[-|: \t]*$/) {  # the row under the header is no row
      rows[header, ++count[header]] = line
    }
  }
  if (status < 0) fail("cannot read " markdown)
}

/^\.\\" table: / {
  header = substr($0, 12)
  if (!(header in count)) fail("no table in " markdown " begins with the row " header)
  print_table(header)
  next
}

{ print }

END { if (failed) exit 1 }
