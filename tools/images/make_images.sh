#!/bin/sh
# Makes Korvel's page pictures under resources/IMAGE. Needs ImageMagick (convert) and the DejaVu
# fonts; the pictures are committed, so a build never runs this.
#   tools/images/make_images.sh [output folder]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../resources/IMAGE}
mkdir -p "$out"

fonts=/usr/share/fonts/truetype/dejavu
bold=$fonts/DejaVuSans-Bold.ttf
regular=$fonts/DejaVuSans.ttf

theme='#336699'   # the program's blue; button strips and the menu bar
ink='#1f4a75'     # text and symbols on the light button face
edge='#1b3d60'

# A light, rounded button face on the theme blue, w x h pixels.
face() { # w h output
    convert -size "$1x$2" "xc:$theme" \
        \( -size "$1x$2" gradient:'#ffffff-#d3e1ef' \) \
        \( -size "$1x$2" xc:black -fill white -draw "roundrectangle 0,0 $(($1 - 1)),$(($2 - 1)) 5,5" \) \
        -composite \
        -fill none -stroke "$edge" -strokewidth 1 -draw "roundrectangle 0,0 $(($1 - 1)),$(($2 - 1)) 5,5" \
        -stroke 'rgba(255,255,255,0.9)' -draw "line 5,1 $(($1 - 6)),1" "$3"
}

# A labelled button with a small symbol drawn left of the text.
button() { # file label width symbol-draw-command
    file=$1 label=$2 w=$3 symbol=$4
    face "$w" 26 miff:- |
        convert - -fill "$ink" -stroke none -draw "$symbol" \
            -font "$bold" -pointsize 12 -fill "$ink" -gravity west -annotate +27+0 "$label" \
            -strip -quality 92 "$out/$file"
}

# Symbols, drawn in a 26 x 26 box at the left of the button.
plus='rectangle 9,12 19,14 rectangle 13,8 15,18'
cross='polygon 9,9 11,7 14,10 17,7 19,9 16,12 19,15 17,17 14,14 11,17 9,15 12,12'
tick='polygon 8,13 10,11 13,14 19,7 21,9 13,18'
undo='stroke-width 2 fill none stroke #1f4a75 arc 8,7 20,19 200,470 fill #1f4a75 stroke none polygon 6,10 12,10 9,14'
disk='roundrectangle 8,6 20,19 1,1 fill #ffffff rectangle 10,7 18,11 fill #1f4a75 rectangle 15,8 17,10 fill #ffffff rectangle 10,14 18,19'
house='polygon 14,5 22,12 20,12 20,19 16,19 16,14 12,14 12,19 8,19 8,12 6,12'
lens='stroke-width 2 stroke #1f4a75 fill none circle 12,11 12,16 stroke-width 3 line 16,15 21,20'
folder='polygon 6,9 11,9 13,11 21,11 21,19 6,19'
photo='rectangle 6,8 21,19 fill #ffffff rectangle 8,10 19,17 fill #1f4a75 polygon 8,17 12,12 15,15 17,13 19,17'

button SAVE.JPG   "Save"   76 "$disk"
button NEW.JPG    "New"    70 "$plus"
button CANCEL.JPG "Cancel" 84 "$undo"
button DELETE.JPG "Delete" 84 "$cross"
button HOME.JPG   "Home"   76 "$house"
button SEARCH.JPG "Search" 84 "$lens"

# Record navigation: square buttons with arrows.
arrow() { # file draw-command
    face 30 26 miff:- | convert - -fill "$ink" -stroke none -draw "$2" -strip -quality 92 "$out/$1"
}
arrow FIRST.JPG 'rectangle 8,7 10,19 polygon 21,7 21,19 12,13'
arrow PREV.JPG  'polygon 19,7 19,19 10,13'
arrow NEXT.JPG  'polygon 11,7 11,19 20,13'
arrow LAST.JPG  'rectangle 20,7 22,19 polygon 9,7 9,19 18,13'

# Photo buttons of the measurement pages (GIF, on the theme blue).
gifbutton() { # file label width symbol
    face "$3" 26 miff:- |
        convert - -fill "$ink" -stroke none -draw "$4" \
            -font "$bold" -pointsize 12 -fill "$ink" -gravity west -annotate +27+0 "$2" \
            -strip -colors 64 "$out/$1"
}
gifbutton BROWSE.GIF "Browse..." 100 "$folder"
gifbutton DELIMG.GIF "Remove"    86 "$photo"

# The home picture of the menu bar: a white house on the bar's blue.
convert -size 28x28 "xc:$theme" -fill '#ffffff' -stroke none \
    -draw 'polygon 14,4 25,13 22,13 22,23 17,23 17,16 11,16 11,23 6,23 6,13 3,13' \
    -fill "$theme" -draw 'rectangle 19,6 21,10' -fill '#ffffff' -draw 'rectangle 19,5 21,9' \
    -strip -quality 95 "$out/LHOME.JPG"

# A rule: the theme blue fading out at both ends.
convert -size 4x600 gradient:'#e9eff6-#336699' \( -size 4x600 gradient:'#336699-#e9eff6' \) -append \
    -rotate 90 -resize 600x4! -strip -quality 90 "$out/LINE.JPG"

# Page background: a soft vertical wash of the page colour.
convert -size 64x256 gradient:'#f4f7fb-#e4ebf3' -strip -quality 90 "$out/BACKGND.JPG"

# Spacer and bar pictures.
convert -size 1x1 xc:none "$out/CLEAR.GIF"
convert -size 1x1 xc:black "$out/BLACK.GIF"
# The graphs' bar colours: red for the first row of a graph, blue for the second (the legends say so).
convert -size 5x5 'xc:#d03030' "$out/C0.GIF"
convert -size 5x5 'xc:#2f62c0' "$out/C1.GIF"

# Magnifiers for zooming photos, on a transparent ground.
magnifier() { # file sign-draw-command
    convert -size 22x22 xc:none -stroke "$ink" -strokewidth 2 -fill '#ffffff' -draw 'circle 9,9 9,2' \
        -strokewidth 3 -draw 'line 14,14 20,20' -stroke none -fill "$ink" -draw "$2" "$out/$1"
}
magnifier MAGPLUS.GIF  'rectangle 5,8 13,10 rectangle 8,5 10,13'
magnifier MAGMINUS.GIF 'rectangle 5,8 13,10'

# The brand mark: a round emblem with a K and the name, white on the theme blue.
emblem='fill #ffffff circle 28,28 28,6 fill #336699 circle 28,28 28,10'
convert -size 200x56 "xc:$theme" -draw "$emblem" \
    -font "$bold" -pointsize 22 -fill '#ffffff' -gravity northwest -annotate +19+13 'K' \
    -pointsize 26 -annotate +60+10 'Korvel' -strip -quality 92 "$out/BRANDLOGO.JPG"

# The about picture: the mark, the name and what the program is for.
convert -size 360x140 gradient:'#3d77b0-#254d75' \
    -fill '#ffffff' -draw 'circle 58,70 58,30' -fill '#2f5f8f' -draw 'circle 58,70 58,37' \
    -font "$bold" -pointsize 40 -fill '#ffffff' -gravity northwest -annotate +43+45 'K' \
    -pointsize 34 -annotate +118+34 'Korvel' \
    -font "$regular" -pointsize 12 -fill '#dbe7f3' -annotate +120+82 'Your twelve-week training companion' \
    -strip -quality 92 "$out/ABOUT.JPG"

# The program's icon (window and notification area): the mark on a transparent ground.
convert -size 64x64 xc:none -fill "$theme" -draw 'circle 32,32 32,1' -fill '#ffffff' -draw 'circle 32,32 32,6' \
    -fill "$theme" -draw 'circle 32,32 32,10' \
    -font "$bold" -pointsize 34 -fill '#ffffff' -gravity center -annotate +0+1 'K' "$out/ICON.PNG"

# The Meal Alarm picture: a clock on the theme blue and what the dialog is about.
convert -size 380x64 gradient:'#3d77b0-#254d75' \
    -fill '#ffffff' -draw 'circle 34,32 34,8' -fill '#2f5f8f' -draw 'circle 34,32 34,12' \
    -stroke '#ffffff' -strokewidth 3 -draw 'line 34,32 34,17' -draw 'line 34,32 45,36' -stroke none \
    -font "$bold" -pointsize 24 -fill '#ffffff' -gravity northwest -annotate +70+8 'Meal Alarm' \
    -font "$regular" -pointsize 12 -fill '#dbe7f3' -annotate +71+38 'Time for the meals you planned' \
    -strip -quality 92 "$out/ALARM.JPG"

echo "pictures written to $out"
