# Fills a manual page from its template: a template line `.\" table: HEADER` becomes the
# Markdown table whose first row is HEADER, from one of the files named in `markdown`
# (separated by spaces); every other line is copied. The Markdown documents and the manual
# pages so share one source for their tables.
#
# A table is laid out as man lays out a list, not in tbl's columns, which squeeze a long last
# column into a narrow strip on an 80-column terminal: each row is a tagged paragraph, the
# second-last cell the tag and the last one the text under it. A table of three columns or
# more is grouped by its first cells: a line in bold heads each run of rows that share them.
#
#   awk -v markdown="README.md docs/korvel-replay.md" -f tools/man-tables.awk docs/man/korvel.1.in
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
    } else {
      out = out c
    }
  }
  return out (code ? "\\fR" : "")
}

function print_table(header,    n, r, i, columns, cells, group, last_group) {
  columns = split_row(rows[header, 1], cells)
  if (columns < 2) fail("table '" header "' has fewer than two columns")
  last_group = ""
  for (r = 2; r <= count[header]; r++) {
    n = split_row(rows[header, r], cells)
    if (n != columns) fail("a row of table '" header "' has " n " cells, not " columns)
    group = ""
    for (i = 1; i <= columns - 2; i++) group = group (i > 1 ? ", " : "") cells[i]
    if (group != last_group) {
      print ".PP"
      print "\\fB" roff(group) "\\fR"
      last_group = group
    }
    print ".TP"
    print roff(cells[columns - 1])
    print roff(cells[columns])
  }
}

BEGIN {
  if (markdown == "") fail("no markdown file given (-v markdown=FILE...)")
  files = split(markdown, file, " ")
  for (f = 1; f <= files; f++) read_tables(file[f])
}

# Keeps the rows of every Markdown table of `path`, by their header row.
function read_tables(path,    line, header, status) {
  header = ""
  while ((status = (getline line < path)) > 0) {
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
  if (status < 0) fail("cannot read " path)
  close(path)
}

/^\.\\" table: / {
  header = substr($0, 12)
  if (!(header in count)) fail("no table in " markdown " begins with the row " header)
  print_table(header)
  next
}

{ print }

END { if (failed) exit 1 }
