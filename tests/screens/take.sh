#!/bin/bash
# Screenshots of the desktop application under a virtual display, one per product mode and
# result tab, over the program folder of a build. Not run by ctest: the pictures are looked at
# by a person and kept as artefacts, never committed.
#   bash tests/screens/take.sh BUILD_DIR OUT_DIR [NAME...]
# Each picture starts the application on a settings file of its own ([DEFAULTS] and [settings]
# keys as the application writes them) and grabs the screen after a few seconds. A fourth
# argument is the content of a project file (printf escapes) that the application opens at start.
# SCREEN (default 1400x900) is the virtual screen, WIN the window keys of [DEFAULTS].
set -u
build=$(cd "${1:?build folder}" && pwd)
out=${2:?output folder}
shift 2
mkdir -p "$out"
out=$(cd "$out" && pwd)
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT

shot() {  # name  defaults-keys  settings-keys  [project-file-content]
    local name=$1
    if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then return; fi
    rm -rf "$user"/*
    local win="${WIN:-winleft=0\r\nwintop=0\r\nwinwidth=1390\r\nwinheight=870}"
    printf "[DEFAULTS]\r\n$win\r\n$2\r\n[settings]\r\n$3\r\n" >"$user/tavrel71.ini"
    local project=""
    if [ $# -ge 4 ]; then
        project="$user/$name.sel"
        if [ "$4" = random ]; then head -c 4096 /dev/urandom >"$project"; else printf "$4" >"$project"; fi
    fi
    TAVREL_DATA="$build/share/tavrel" TAVREL_USER_DIR="$user" TAVREL_DOCUMENTS="$user" \
        xvfb-run -a -s "-screen 0 ${SCREEN:-1400x900}x24" bash -c \
        "'$build/bin/tavrel' $project & pid=\$!; sleep ${WAIT:-5}; import -window root '$out/$name.png'; kill \$pid" 2>/dev/null
    echo "$out/$name.png"
}
wanted=("$@")

rf='refrigerant=R404A\r\ngroup=BK'
mt='evap=-1000\r\ncond=4500\r\nsgr=2000\r\nuseSGR=true\r\ncapacity=2000'
shot mode0-summary "mode=0\r\n$rf\r\nActivity=0" "$mt"
shot mode0-table "mode=0\r\n$rf\r\nActivity=1" "$mt"
shot mode0-envelope "mode=0\r\n$rf\r\nActivity=2" "$mt"
shot mode0-ac "mode=0\r\nrefrigerant=R407C\r\ngroup=A\r\nActivity=0" 'evap=500\r\ncond=5000\r\nsuperht=1000\r\nuseSGR=false\r\ncapacity=1000'
shot mode0-r744-envelope "mode=0\r\nrefrigerant=R744\r\ngroup=L\r\nActivity=2" 'evap=-1000\r\ncondpress=9000\r\ncondAsPress=true\r\nsuperht=1000\r\nuseSGR=false\r\ncoolgas=3500\r\ncapacity=1000'
shot mode0-digital-envelope "mode=0\r\nrefrigerant=R404A\r\ngroup=N\r\nActivity=2" "$mt"
shot mode0-vs-envelope "mode=0\r\nrefrigerant=R449A\r\ngroup=R\r\nActivity=2" "$mt"
shot mode0-vi-envelope "mode=0\r\nrefrigerant=R404A\r\ngroup=D\r\nActivity=2" 'evap=-2500\r\ncond=4000\r\nsgr=2000\r\nuseSGR=true\r\ncapacity=1000'
shot mode1-summary "mode=1\r\nrefrigerant=R404A\r\ngroupU=TX\r\nActivity=0" 'evap=-1000\r\nambient=3200\r\nsgr=2000\r\nuseSGR=true\r\ncapacity=500'
shot mode1-envelope "mode=1\r\nrefrigerant=R404A\r\ngroupU=TX\r\nActivity=2" 'evap=-1000\r\nambient=3200\r\nsgr=2000\r\nuseSGR=true\r\ncapacity=500'
shot mode2-summary "mode=2\r\nrefrigerant=R407C\r\ngroup=E\r\nActivity=0" 'evap=-700\r\ncond=3500\r\nsuperht=500\r\nuseSGR=false\r\ncapacity=1000'
shot mode3-summary "mode=3\r\nrefrigerant=R404A\r\ngroupV=hi\r\nActivity=0" 'evap=-1000\r\ncond=4000\r\ncool=100\r\nverdsyspd=150\r\ncapacity=500'
shot mode3-table "mode=3\r\nrefrigerant=R404A\r\ngroupV=hi\r\nActivity=1" 'evap=-1000\r\ncond=4000\r\ncool=100\r\nverdsyspd=150\r\ncapacity=500'
shot mode4-summary "mode=4\r\nrefrigerant=R404A\r\ngroupV=j\r\nActivity=0" 'evap=-1000\r\ncond=4000\r\ncool=100\r\ncapacity=500'
shot mode5-summary "mode=5\r\nrefrigerant=R404A\r\ngroupV=klm\r\nActivity=0" 'evap=-1000\r\ncond=4000\r\ncool=100\r\nverdcomppd=7\r\ncapacity=500'
shot mode6-summary "mode=6\r\nrefrigerant=R404A\r\ngroupV=nopq\r\nActivity=0" 'evap=-1000\r\ncond=4000\r\ncool=100\r\ncapacity=500'
shot mode7-summary "mode=7\r\nrefrigerant=R407C\r\ngroupP=\x87\r\nActivity=0" 'hpsourcein=0\r\nhpwaterout=3500\r\ncapacity=800'
shot mode7-envelope "mode=7\r\nrefrigerant=R407C\r\ngroupP=\x87\r\nActivity=2" 'hpsourcein=0\r\nhpwaterout=3500\r\ncapacity=800'
# The Selection List tab (Activity 4) in the modes it lists most differently.
shot mode0-list "mode=0\r\n$rf\r\nActivity=4" "$mt"
shot mode1-list "mode=1\r\nrefrigerant=R404A\r\ngroupU=TX\r\nActivity=4" 'evap=-1000\r\nambient=3200\r\nsgr=2000\r\nuseSGR=true\r\ncapacity=500'
shot mode3-list "mode=3\r\nrefrigerant=R404A\r\ngroupV=hi\r\nActivity=4" 'evap=-1000\r\ncond=4000\r\ncool=100\r\nverdsyspd=150\r\ncapacity=500'
shot mode7-list "mode=7\r\nrefrigerant=R407C\r\ngroupP=\x87\r\nActivity=4" 'hpsourcein=0\r\nhpwaterout=3500\r\ncapacity=800'
shot mode8-summary "mode=8\r\nrefrigerant=R410A\r\ngroupP=\x89\r\nActivity=0" 'hpsourcein=700\r\nhpwaterout=3500\r\ncapacity=800'
# The Report tab in product modes 0, 1 and 3.
shot mode0-report "mode=0\r\n$rf\r\nActivity=5" "$mt"
shot mode1-report "mode=1\r\nrefrigerant=R404A\r\ngroupU=TX\r\nActivity=5" 'evap=-1000\r\nambient=3200\r\nsgr=2000\r\nuseSGR=true\r\ncapacity=500'
shot mode3-report "mode=3\r\nrefrigerant=R404A\r\ngroupV=hi\r\nActivity=5" 'evap=-1000\r\ncond=4000\r\ncool=100\r\nverdsyspd=150\r\ncapacity=500'

# Study windows drawn by their widget tests after a calculation (TAVREL_SCREENS names the folder
# the test saves its pictures in), under the same virtual display.
widget_shot() {  # name gtest-filter pictures...
    local name=$1 filter=$2
    shift 2
    if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then return; fi
    TAVREL_DATA="$build/share/tavrel" TAVREL_USER_DIR="$user" TAVREL_DOCUMENTS="$user" TAVREL_SCREENS="$out" \
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24" "$build/bin/tavrel_ui_tests" --gtest_filter="$filter" >/dev/null 2>&1
    for picture in "$@"; do echo "$out/$picture.png"; done
}
widget_shot iplv 'IplvWindowTest.TheWindowShowsATwoCircuitCase' iplv-two-circuits iplv-case-log
widget_shot scop 'ScopWindowTest.TheWindowShowsTheGridAndTheResults' scop-fixed-speed scop-variable-speed
widget_shot hp-season 'HpSeasonWindowTest.TheWindowsShowTheStudy' hp-season-input hp-season-results
widget_shot custom-families 'CustFamTest.TheWindowEditsAFamily' custom-families
widget_shot components 'ComponentsDialog.ShowsTheChosenValveBesideEveryPicture' components components-choice
widget_shot preferences 'PreferencesWindowTest.Screenshots' prefs-tables prefs-user prefs-language prefs-units \
    prefs-table-editor about
# A suggested compressor pack (three models of four R404A compressors for 60 kW).
widget_shot pack 'PackWidget.SuggestsAndEditsThePack' pack-suggested
widget_shot heat-pump-editors 'HeatPumpEditorTest.Screenshots' heat-pump-editor-air heat-pump-editor-ground \
    heat-pump-admin heat-pump-compressor
# The running-cost window (option A; options A and B) and the seasonal details window, painted
# by the window tests on the offscreen platform.
if [ ${#wanted[@]} -eq 0 ] || [[ " ${wanted[*]} " == *" season "* ]]; then
    TAVREL_DATA="$build/share/tavrel" TAVREL_USER_DIR="$user" TAVREL_DOCUMENTS="$user" TAVREL_SCREENS="$out" \
        QT_QPA_PLATFORM=offscreen LC_ALL=C "$build/bin/tavrel_ui_tests" --gtest_filter='SeasonWindows.Screenshots' >/dev/null &&
        printf '%s\n' "$out/running-cost-a.png" "$out/running-cost-ab.png" "$out/season-details.png" \
            "$out/running-cost-refused.png"
fi
# The network window: a 60 kW network of 6 steps with a 10 kW base load, the nearest rows when a
# 1 kW base load meets no master, and the running cost of the chosen network.
if [ ${#wanted[@]} -eq 0 ] || [[ " ${wanted[*]} " == *" network "* ]]; then
    TAVREL_DATA="$build/share/tavrel" TAVREL_USER_DIR="$user" TAVREL_DOCUMENTS="$user" TAVREL_SCREENS="$out" \
        QT_QPA_PLATFORM=offscreen LC_ALL=C "$build/bin/tavrel_ui_tests" --gtest_filter='NetworkWidget.*' >/dev/null &&
        printf '%s\n' "$out/network-base-load.png" "$out/network-base-load-outside.png" "$out/network-running-cost.png"
fi
# Every window at 1024 x 768 in every language file and unit system, as the screen-fit test opens
# them (fit-*.png), and the main window before and after each option that shows or changes its
# inputs (steady-*-before.png, steady-*-after.png): the test's offscreen screen is 1024 x 768.
if [ ${#wanted[@]} -eq 0 ] || [[ " ${wanted[*]} " == *" fit "* ]]; then
    TAVREL_DATA="$build/share/tavrel" TAVREL_USER_DIR="$user" TAVREL_DOCUMENTS="$user" TAVREL_SCREENS="$out" \
        QT_QPA_PLATFORM=offscreen LC_ALL=C "$build/bin/tavrel_ui_tests" --gtest_filter='UnitSystems/ScreenFit.*:UnitSystems/SteadyMainWindow.*' >/dev/null
    ls "$out"/fit-*.png "$out"/steady-*.png 2>/dev/null
fi
# The corrections of the main window.
cu='evap=-1000\r\nambient=3200\r\nsgr=2000\r\nuseSGR=true'
shot fix-units-first-run "mode=1\r\nrefrigerant=R404A\r\ngroupU=TUX\r\nActivity=0" "$cu\r\ncapacity=2000"
shot fix-unit-too-small "mode=1\r\nrefrigerant=R404A\r\ngroupU=U\r\nActivity=0" "$cu\r\ncapacity=9000"
shot fix-r404a-40bar "mode=0\r\n$rf\r\nActivity=0" 'evap=-1000\r\ncondpress=4000\r\ncondAsPress=true\r\nsgr=2000\r\nuseSGR=true\r\ncapacity=2000'
shot fix-r744-imperial "mode=0\r\nrefrigerant=R744\r\ngroup=L\r\nunits=2\r\nActivity=0" 'evap=-1000\r\ncondpress=9000\r\ncondAsPress=true\r\nsuperht=1000\r\nuseSGR=false\r\ncoolgas=3500\r\ncapacity=1000'
shot fix-midpoint-unit-imperial "mode=1\r\nrefrigerant=R449A\r\ngroupU=T\r\nunits=2\r\nActivity=0" "$cu\r\ncapacity=1000\r\nratingPoint=M"
shot fix-not-a-project "mode=0\r\n$rf\r\nActivity=0" "$mt" random
shot fix-bad-values "mode=0\r\n$rf\r\nActivity=0" "$mt" '[settings]\r\nrefrigerant=XYZ\r\nmode=99\r\nunits=7\r\nevap=abc\r\ngroup=B\r\n'
SCREEN=1024x768 WIN='winleft=0\r\nwintop=0\r\nwinwidth=790\r\nwinheight=550' \
    shot fix-default-size "mode=0\r\n$rf\r\nActivity=0" "$mt"
SCREEN=1024x768 WIN='winleft=0\r\nwintop=0\r\nwinwidth=790\r\nwinheight=550' \
    shot fix-default-size-envelope "mode=0\r\n$rf\r\nActivity=2" "$mt"
SCREEN=1024x768 WIN='winleft=0\r\nwintop=0\r\nwinwidth=790\r\nwinheight=550' \
    shot fix-default-size-units "mode=1\r\nrefrigerant=R404A\r\ngroupU=TUX\r\nActivity=0" "$cu\r\ncapacity=2000"
SCREEN=1024x768 shot fix-too-large-placement "mode=0\r\n$rf\r\nActivity=0" "$mt"
shot fix-summary-height "mode=1\r\nrefrigerant=R404A\r\ngroupU=T\r\nautoSelect=False\r\nname=UC-QR021A-405\r\nActivity=0" "$cu\r\ncapacity=1000"
shot fix-midpoint-envelope "mode=0\r\nrefrigerant=R407C\r\ngroup=A\r\nActivity=2" 'evap=500\r\ncond=5000\r\nsuperht=1000\r\nuseSGR=false\r\ncapacity=1000'

# Every shipped language at 1024x768: the main window started on the language, and the pack,
# IPLV, running-cost windows and the preferences pages painted by their language test
# ("<language>-<window>.png").
for language in english german french italian spanish; do
    SCREEN=1024x768 WIN='winleft=0\r\nwintop=0\r\nwinwidth=1024\r\nwinheight=740' \
        shot "$language-main" "language=$language.lng\r\nmode=0\r\n$rf\r\nActivity=0" "$mt"
done
widget_shot languages 'Shipped/LanguageWindows.*' \
    $(for l in english german french italian spanish; do
        for w in pack iplv running-cost prefs-tables prefs-user prefs-language prefs-units; do printf '%s ' "$l-$w"; done
    done)
