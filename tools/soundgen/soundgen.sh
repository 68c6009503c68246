#!/usr/bin/env bash
# soundgen: synthesises the game's sound effects and music with sox.
#
#   soundgen.sh <output folder> <sound table>
#
# The sound table (assets/sound/sounds.csv) names one file per tag: row t (counted from 0
# after the two header lines) is tag t, column 1 its file. Each tag has its own recipe in
# effect() below, so tags sound different from one another. The four music tracks are
# short loops (or jingles) built from note lists.
#
# Files are Ogg Vorbis whatever their extension (the music keeps its ".mp3" names); the
# players recognise the content. Output is the same on every run: sox runs with -R (fixed
# random numbers) and nothing depends on the clock.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: soundgen.sh <output folder> <sound table>" >&2
    exit 2
fi
out=$1
table=$2
SR=22050
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

s() { sox -R -V1 "$@"; }
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# tone <file> <seconds> <wave> <frequency, "%n" = n semitones from A4, "a:b" sweeps> [effects]
# A short attack and a release over the last third keep every note click-free.
tone() {
    local f=$1 d=$2 w=$3 fr=$4
    shift 4
    s -n -r $SR -c 1 -b 16 "$f" synth "$d" "$w" "$fr" fade q 0.004 "$d" "$(calc "$d / 3")" "$@"
}

# noise <file> <seconds> <white|pink|brown> [effects]
noise() {
    local f=$1 d=$2 c=$3
    shift 3
    s -n -r $SR -c 1 -b 16 "$f" synth "$d" "${c}noise" fade q 0.004 "$d" "$(calc "$d / 2")" "$@"
}

silence() { s -n -r $SR -c 1 -b 16 "$1" trim 0 "$2"; }

# notes <file> <wave> <seconds per note> <semitone...>  ("r" is a rest)
notes() {
    local f=$1 w=$2 d=$3
    shift 3
    local parts=() i=0
    for n in "$@"; do
        local p="$work/n$i.wav"
        if [ "$n" = r ]; then silence "$p" "$d"; else tone "$p" "$d" "$w" "%$n"; fi
        parts+=("$p")
        i=$((i + 1))
    done
    s "${parts[@]}" "$f"
    rm -f "${parts[@]}"
}

mixdown() {
    local f=$1
    shift
    s -m "$@" "$f"
}

# chord <file> <seconds> <wave> <semitone...>
chord() {
    local f=$1 d=$2 w=$3
    shift 3
    local parts=() i=0
    for n in "$@"; do
        tone "$work/c$i.wav" "$d" "$w" "%$n"
        parts+=("$work/c$i.wav")
        i=$((i + 1))
    done
    if [ ${#parts[@]} -eq 1 ]; then cp "${parts[0]}" "$f"; else mixdown "$f" "${parts[@]}"; fi
    rm -f "${parts[@]}"
}

# effect <tag> <file>: the recipe of one tag, written as WAV.
effect() {
    local tag=$1 f=$2 a="$work/a.wav" b="$work/b.wav"
    case $tag in
        0) tone "$f" 0.14 sine %0:%14 ;;                                   # swap
        1) tone "$f" 0.15 square %19:%5 lowpass 3000 ;;                    # shot
        2) tone "$f" 0.07 triangle %26 ;;                                  # peg hits
        3) tone "$f" 0.07 triangle %29 ;;
        4) tone "$f" 0.07 triangle %33 ;;
        5) tone "$a" 0.09 sine %-10:%-20; noise "$b" 0.05 pink lowpass 1500; mixdown "$f" "$a" "$b" ;;  # wall
        8 | 9 | 10 | 11)                                                   # bat hits, rising
            local k=$((tag - 8))
            tone "$f" 0.1 sawtooth "%$((20 + 3 * k)):%$((27 + 3 * k))" lowpass 2500 ;;
        14 | 15 | 16)                                                      # pot splashes
            noise "$a" 0.25 pink band 1500 800
            case $tag in
                14) tone "$b" 0.2 sine %7 ;;
                15) tone "$b" 0.2 sine %12 ;;
                16) notes "$b" pluck 0.08 12 16 19 ;;
            esac
            mixdown "$f" "$a" "$b" ;;
        17) tone "$f" 0.08 sine %-2:%-9 ;;                                 # settle
        18) notes "$f" pluck 0.09 12 19 ;;                                 # pops
        19) notes "$f" pluck 0.07 12 16 19 ;;
        20) notes "$a" pluck 0.07 12 16 19 24; noise "$b" 0.28 white highpass 5000 gain -10; mixdown "$f" "$a" "$b" ;;
        21) tone "$a" 0.35 square %10:%22 tremolo 30 90 lowpass 2000; noise "$b" 0.35 pink tremolo 18 band 700 400
            mixdown "$f" "$a" "$b" ;;                                      # bats away
        22) tone "$f" 0.25 sine %12:%24 tremolo 20 60 ;;                   # bat freed
        23) tone "$f" 0.2 triangle %14:%19 ;;                              # bat turns green
        25) chord "$f" 0.35 sine 24 36 ;;                                  # stars
        26) chord "$f" 0.35 sine 28 40 ;;
        27) chord "$f" 0.35 sine 31 43 ;;
        28) notes "$a" square 0.08 19 24; s "$a" "$f" lowpass 3000 ;;                   # booster tip
        29) noise "$a" 0.5 brown lowpass 800; tone "$b" 0.5 sine %-24:%-36; mixdown "$f" "$a" "$b" ;;  # blast
        30) tone "$f" 0.6 sine %10:%-20 phaser 0.8 0.74 3 0.4 0.5 -t ;;   # black hole gone
        31) tone "$f" 0.3 sine %5:%-15 ;;                                  # swallow
        32) noise "$a" 0.4 pink highpass 2000; notes "$b" pluck 0.1 24 19 16 12; mixdown "$f" "$a" "$b" ;;  # row drop
        33) tone "$f" 0.04 sine %24 ;;                                     # button tap
        35) notes "$a" square 0.06 12 16 19 24; s "$a" "$f" lowpass 3500 ;;             # hot phase starts
        36) tone "$a" 2.0 sine %-12 tremolo 6 80                           # hot phase loop (2 s)
            noise "$b" 2.0 pink lowpass 500 tremolo 4 70
            mixdown "$f" "$a" "$b" ;;
        37) tone "$f" 0.8 sine %12:%31 tremolo 12 50 ;;                    # gathering show
        39) tone "$f" 0.2 sine %7:%19 ;;                                   # booster loaded
        40) tone "$a" 0.25 square %24:%0 lowpass 2500; noise "$b" 0.2 white highpass 3000 gain -8; mixdown "$f" "$a" "$b" ;;
        41) noise "$f" 0.3 pink highpass 1000 ;;                           # fire ball fizzles
        42) tone "$f" 0.3 sawtooth %-5:%2 lowpass 1200 tremolo 20 60 ;;    # wheel turns
        44) noise "$f" 0.2 pink tremolo 18 90 band 700 300 ;;              # bat carries
        45) tone "$f" 0.3 sawtooth %0:%-5 tremolo 8 70 lowpass 1500 ;;     # virus
        46) tone "$f" 0.3 sine %19:%31 ;;                                  # extra bubbles fly
        47) notes "$a" square 0.1 7 3 0 -5; noise "$b" 0.4 brown lowpass 600; mixdown "$f" "$a" "$b" ;;  # boss defeated
        48) tone "$a" 0.15 triangle %-5:%-12; noise "$b" 0.1 brown lowpass 900; mixdown "$f" "$a" "$b" ;;  # elf lands
        49) notes "$a" square 0.04 10 r 10 r 10 r 10; s "$a" "$f" lowpass 2000 ;;       # gears click
        50) tone "$f" 0.4 sine %24:%36 tremolo 16 50 ;;                    # butterfly arrives
        51) notes "$f" pluck 0.08 31 28 31 ;;                              # butterfly changes a bubble
        52) noise "$a" 0.5 brown; tone "$b" 0.5 sine %12:%-12; mixdown "$f" "$a" "$b" ;;  # meteor
        53) noise "$a" 0.3 brown lowpass 400; tone "$b" 0.3 sine %-20:%-32; mixdown "$f" "$a" "$b" ;;  # impact
        54) chord "$a" 0.8 sine 12 15 19; s "$a" "$f" tremolo 10 40 ;;     # magic show
        57) notes "$f" pluck 0.15 24 31 ;;                                 # win-screen star
        58) noise "$a" 0.6 brown lowpass 600 overdrive 10; tone "$b" 0.6 sine %-24:%-40; mixdown "$f" "$a" "$b" ;;  # bomb
        59) noise "$a" 0.35 pink lowpass 1200; tone "$b" 0.3 sine %-12 tremolo 14 80; mixdown "$f" "$a" "$b" ;;  # lava lands
        60) notes "$f" pluck 0.1 19 24 ;;                                  # combo banners
        61) notes "$f" pluck 0.1 19 24 28 ;;
        63) notes "$f" pluck 0.1 19 24 28 31 ;;
        62) notes "$f" pluck 0.1 19 24 28 31 36 ;;
        64) tone "$a" 0.25 sine %24:%36; noise "$b" 0.45 white highpass 3000 tremolo 25 90; s "$a" "$b" "$f" ;;  # firework
        65) notes "$f" sine 0.1 24 31 ;;                                   # collected
        66) notes "$a" square 0.1 12 16 19; tone "$b" 0.3 square %24; s "$a" "$b" "$f" lowpass 3000 ;;  # target complete
        67) tone "$f" 0.4 sawtooth %-12:%0 lowpass 900 ;;                  # turns to lava
        69) notes "$f" sine 0.18 7 5 3 0 ;;                                # failure cut-scene
        70) tone "$a" 0.15 sawtooth %-3:%-9 lowpass 1800; tone "$b" 0.15 sawtooth %-9:%-3 lowpass 1800
            s "$a" "$b" "$f" ;;                                            # boss taunt
        71) notes "$a" pluck 0.12 0 7 12 19; chord "$b" 0.5 pluck 0 7 12; s "$a" "$b" "$f" ;;  # opening cut-scene
        *) tone "$f" 0.06 sine "$((300 + 10 * tag))" gain -12 ;;            # rows the game never plays
    esac
    rm -f "$a" "$b"
}

# encode <wav> <name>: normalised Ogg Vorbis under the output folder.
encode() {
    mkdir -p "$(dirname "$out/$2")"
    s "$1" -C 3 -t ogg "$out/$2.part" norm -3
    mv "$out/$2.part" "$out/$2"
}

# ---- Sound effects ---------------------------------------------------------------------------

tag=0
tail -n +3 "$table" | while IFS=, read -r row path _; do
    if [ "$row" != "$tag" ]; then
        echo "soundgen: row $tag of $table is numbered $row" >&2
        exit 1
    fi
    effect "$tag" "$work/fx.wav"
    encode "$work/fx.wav" "$path"
    tag=$((tag + 1))
done

# ---- Music -------------------------------------------------------------------------------------

# Map and loading screen: a slow minor waltz of arpeggios over long bass notes (6.4 s loop).
notes "$work/m1.wav" pluck 0.2 \
    0 3 7 3 12 7 3 7  -4 0 3 0 8 3 0 3  -2 2 5 2 10 5 2 5  -1 2 7 2 11 7 2 7
notes "$work/m2.wav" sine 1.6 -24 -28 -26 -29
mixdown "$work/m.wav" "$work/m1.wav" "$work/m2.wav"
encode "$work/m.wav" music/Game_scene.mp3

# Level screen: a bouncier loop with a walking bass and a ticking hat (4.8 s).
notes "$work/m1.wav" pluck 0.15 \
    5 8 12 8 17 12 8 12  1 5 8 5 13 8 5 8  3 7 10 7 15 10 7 10  4 7 12 7 16 12 7 4
notes "$work/m2.wav" triangle 0.3 -19 -24 -19 -24 -23 -28 -23 -28 -21 -26 -21 -26 -24 -29 -24 -20
hats=()
for i in $(seq 0 31); do
    noise "$work/h$i.wav" 0.15 white highpass 6000 gain -14
    hats+=("$work/h$i.wav")
done
s "${hats[@]}" "$work/m3.wav"
mixdown "$work/m.wav" "$work/m1.wav" "$work/m2.wav" "$work/m3.wav"
encode "$work/m.wav" music/Game_TongYong.mp3

# Won level: a rising major arpeggio into a held chord.
notes "$work/m1.wav" pluck 0.15 3 7 10 15
chord "$work/m2.wav" 1.8 sine 3 7 10 15
s "$work/m1.wav" "$work/m2.wav" "$work/m.wav"
encode "$work/m.wav" music/Game_Win_KQR7_DEF.mp3

# Lost level: a falling line that settles on a low minor chord.
notes "$work/m1.wav" sine 0.35 7 5 3 2 -2 0
chord "$work/m2.wav" 1.4 sine -12 -9 -5
s "$work/m1.wav" "$work/m2.wav" "$work/m.wav"
encode "$work/m.wav" music/Game_Lost_KQR7_DEF.mp3
