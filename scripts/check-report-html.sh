#!/bin/sh
# Opens a simulation's report.html in headless Chromium: fails on any console message (the page
# has no script, so any is a fault, such as a resource it tried to fetch) or when the charts are
# not in the page, then keeps a screenshot of it.
#   scripts/check-report-html.sh REPORT_DIR [SCREENSHOT.png]
set -eu
dir=$(cd "${1:?usage: $0 REPORT_DIR [SCREENSHOT.png]}" && pwd)
shot=${2:-$dir/report.png}
chromium=${CHROMIUM:-/usr/bin/chromium}
page="file://$dir/report.html"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# --no-sandbox: CI runs as root; the page is our own file.
"$chromium" --headless=new --no-sandbox --disable-gpu --enable-logging=stderr --v=0 \
    --dump-dom "$page" >"$log" 2>&1 || { cat "$log"; echo "chromium failed" >&2; exit 1; }
if grep -q ':CONSOLE' "$log"; then
    grep ':CONSOLE' "$log" >&2
    echo "$page: console messages" >&2
    exit 1
fi
charts=$(grep -o '<svg' "$log" | wc -l)
if [ "$charts" -lt 5 ]; then
    echo "$page: $charts charts, expected at least 5" >&2
    exit 1
fi
"$chromium" --headless=new --no-sandbox --disable-gpu --hide-scrollbars --window-size=1300,1560 \
    --screenshot="$shot" "$page" >/dev/null 2>&1
[ -s "$shot" ] || { echo "no screenshot written" >&2; exit 1; }
echo "$page: $charts charts, no console message; screenshot $shot"
