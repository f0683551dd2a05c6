#!/bin/bash
# Draws the neutral placeholder pictures of the reports (logos with alpha, JPEG covers) into
# data/program/Reports. Run by hand when a picture changes; the results are committed.
set -euo pipefail
out="$(dirname "$0")/program/Reports"
mkdir -p "$out"
font=$(fc-match -f '%{file}' 'Liberation Sans:bold')
logo() {  # name, text, colour
  convert -size 600x120 xc:none -font "$font" -fill "$3" -pointsize 64 -gravity west -annotate +10+0 "$2" \
    -stroke "$3" -strokewidth 6 -draw "line 10,108 590,108" "PNG32:$out/$1.png"
}
logo VOSTBRAND "TAVREL" "#1d4f91"
logo NEWVOST3 "TAVREL nova" "#1d4f91"
logo ARCTIVON "TAVREL polar" "#2a7ab0"
logo VERDLOGO "TAVREL flow" "#2f7d32"
convert -size 300x200 xc:none -fill none -stroke "#2f7d32" -strokewidth 8 -draw "roundrectangle 6,6 294,194 24,24" \
  -font "$font" -stroke none -fill "#2f7d32" -pointsize 40 -gravity center -annotate +0-25 "RATED" \
  -pointsize 30 -annotate +0+30 "DATA CHECKED" "PNG32:$out/CERTLOGO.png"
convert -size 800x800 xc:none -font "$font" -fill "rgba(200,30,30,0.25)" -pointsize 110 -gravity center \
  -annotate -45x-45+0+0 "PRELIMINARY" "PNG32:$out/PRELIM.png"
cover() {  # file, title, top colour, bottom colour
  convert -size 1240x1754 gradient:"$3"-"$4" -font "$font" -fill white -pointsize 110 -gravity north \
    -annotate +0+260 "TAVREL" -pointsize 56 -annotate +0+430 "$2" \
    -stroke white -strokewidth 10 -fill none -draw "circle 620,1100 620,820" \
    -quality 85 "$out/$1"
}
cover coverACScroll.jpg "Scroll compressors, air conditioning" "#1d4f91" "#9cc3e6"
cover coverRefScroll.jpg "Scroll compressors, refrigeration" "#174a7c" "#a9d1f0"
cover coverHeatPump.jpg "Heat pumps" "#8a3b12" "#f2b78c"
cover coverZPT.jpg "Compressors, commercial refrigeration" "#20406a" "#c4d7ea"
cover coverCUIndoorScroll.jpg "Condensing units, indoor" "#23505a" "#a6d5dc"
cover coverCUArctivon.jpg "Condensing units, outdoor" "#2a7ab0" "#d3ebf7"
cover coverCUZPT.jpg "Condensing units" "#234566" "#b9cde0"
cover coverVerd.jpg "Valves and controls" "#2f7d32" "#bfe3c0"
cover coversheet.jpg "Selection report" "#3b3b3b" "#cfcfcf"
