#!/bin/sh
# Makes one page of the user guide, HTML from docs/ Markdown, for the window's Help menu:
#
#   packaging/guide/make-guide.sh PAGE.md TITLE OUTPUT.html
#
# The pages link to each other by their Markdown names; the HTML pages keep those links.
set -eu
page=$1 title=$2 output=$3
body=$(cmark --safe "$page" | sed 's|href="\([A-Za-z0-9_-]*\)\.md\([#"]\)|href="\1.html\2|g')
{
  printf '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
  printf '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
  printf '<title>%s</title>\n<style>\n' "$title"
  printf 'body { font-family: sans-serif; max-width: 50em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }\n'
  printf 'code, pre { font-family: monospace; } pre { overflow-x: auto; }\n'
  printf 'table { border-collapse: collapse; } th, td { border: 1px solid #999; padding: 0.2em 0.5em; }\n'
  printf '</style>\n</head>\n<body>\n%s\n</body>\n</html>\n' "$body"
} >"$output.tmp"
mv "$output.tmp" "$output"
