#!/usr/bin/env bash
# make_sounds.sh: synthesises the game's sound effects, music loops and ambience with sox and
# writes them to content/sounds/*.ogg. Everything is made from sox's own tone and noise
# generators; no recordings are used.
#
# Usage:   tools/make_sounds.sh [OUTPUT_FOLDER]     (default: content/sounds)
# Needs:   sox with Ogg Vorbis support (Debian: apt-get install sox; its base formats have it).
#
# Neither the build nor the tests run this: the Ogg files it writes are committed. Run it again
# after changing a sound here, listen, and commit the new files.
#
# All files are mono at 24000 Hz (so an eighth note is a whole 6000 samples) and low Vorbis
# quality, so the whole set stays well under 1 MB.
# The two music loops share one tempo (120 beats a minute, four bars of 4/4 = exactly 8 s) and
# one chord sequence (Am F C G), so the combat layer can run under the calm loop in step with it
# and be faded in and out. Loops are cut to an exact sample count so they wrap without a gap.
# The victory fanfare keeps that tempo in the relative major and is played once, not looped.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../content/sounds}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

command -v sox >/dev/null || { echo "make_sounds.sh: sox is not installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

rate=24000
eighth=0.25
bar=2         # seconds per bar
loop=8        # seconds per music loop: four bars

# sox on the null input in the project's format: mono at $rate. Warnings only on failure.
gen() { sox -V1 -r "$rate" -n -c 1 "$@"; }
mono() { sox -V1 -r "$rate" -n "$@"; }   # several synth voices, mixed down by "remix -"
# sox's plucked string wants 44.1 or 48 kHz: made at twice the rate, then halved.
pluck() { local target="$1"; shift; sox -V1 -r $((rate * 2)) -n -c 1 "$target" "$@" rate "$rate"; }
# Vorbis at a low quality setting.
ogg() { sox -V1 "$1" -C 0 "$out/$2.ogg"; }
# Exactly $2 seconds (the input must be at least that long): loops wrap without a gap.
exact() {
    sox -V1 "$1" "$3" trim 0 "$2"
    local want; want=$(awk "BEGIN { print $2 * $rate }")
    [ "$(soxi -s "$3")" = "$want" ] || { echo "make_sounds.sh: $3 is not $2 s long" >&2; exit 1; }
}
# Mixes the inputs at full level each (sox -m would otherwise scale them down).
mix() {
    local target="$1"; shift
    local args=()
    for f in "$@"; do args+=(-v 1 "$f"); done
    sox -V1 -m "${args[@]}" "$target"
}

# ---------------------------------------------------------------------------------------------
# Sound effects.

# Sword swing: a band of pink noise with a fast tremble, quick in, long out.
gen swing.wav synth 0.32 pinknoise synth 0.32 sine amod 3 \
    sinc 700-3500 fade q 0.03 0.32 0.22 vol 0.8
ogg swing.wav sword_swing

# Sword hit: a bright noise crack over a falling thump.
gen crack.wav synth 0.12 whitenoise vol 0.4 highpass 1800 fade q 0.001 0.12 0.1
gen thump.wav synth 0.25 sine 180/55 vol 0.5 fade q 0.002 0.25 0.2
mix hit.wav crack.wav thump.wav
sox -V1 hit.wav hit_norm.wav norm -2
ogg hit_norm.wav sword_hit

# Pickup: two rising plucked notes.
pluck p1.wav synth 0.12 pluck E5 fade q 0.002 0.12 0.04
pluck p2.wav synth 0.3 pluck B5 fade q 0.002 0.3 0.2
sox -V1 p1.wav p2.wav pickup.wav norm -3
ogg pickup.wav pickup

# Button: a tiny click for the interface.
gen click.wav synth 0.06 square 1400 fade q 0.001 0.06 0.05 vol 0.4
ogg click.wav button_click

# Low health: two soft falling beeps, played once when the boy is down to his last heart.
gen lh1.wav synth 0.14 sine 660 fade q 0.01 0.14 0.06 vol 0.5
gen lhgap.wav synth 0.08 sine 440 vol 0
gen lh2.wav synth 0.24 sine 494 fade q 0.01 0.24 0.14 vol 0.5
sox -V1 lh1.wav lhgap.wav lh2.wav low_health.wav norm -4
ogg low_health.wav low_health

# Orb chime: a struck glass orb: a high bell tone with an inharmonic upper partial, ringing out.
gen chime1.wav synth 0.9 sine 1320 fade q 0.002 0.9 0.85 vol 0.5
gen chime2.wav synth 0.5 sine 3570 fade q 0.002 0.5 0.48 vol 0.2
mix chime.wav chime1.wav chime2.wav
sox -V1 chime.wav chime_norm.wav norm -3
ogg chime_norm.wav orb_chime

# Hurt: a short downward buzz.
gen hurt.wav synth 0.3 sawtooth 320/120 vol 0.5 lowpass 1800 fade q 0.005 0.3 0.15
ogg hurt.wav player_hurt

# ---------------------------------------------------------------------------------------------
# Music: the calm loop (pads and a plucked arpeggio) and the combat layer (drums and a pulsing
# bass) over the same chords, two seconds each.

chords=("A3 C4 E4" "F3 A3 C4" "C4 E4 G4" "G3 B3 D4")
arps=("A4 C5 E5 C5 A4 C5 E5 A5" "F4 A4 C5 A4 F4 A4 C5 F5" "C5 E5 G5 E5 C5 E5 G5 C6" "G4 B4 D5 B4 G4 B4 D5 G5")
basses=(A1 F1 C2 G1)

# Pads: three soft triangle voices a chord, swelling in and out so chord changes do not click.
pads=()
for i in 0 1 2 3; do
    read -r a b c <<<"${chords[$i]}"
    mono "pad$i.wav" synth "$bar" triangle "$a" triangle "$b" triangle "$c" remix - \
        vol 0.2 lowpass 1500 fade h 0.3 "$bar" 0.4
    pads+=("pad$i.wav")
done
sox -V1 "${pads[@]}" pads.wav

# Arpeggio: plucked eighth notes.
notes=()
n=0
for i in 0 1 2 3; do
    for note in ${arps[$i]}; do
        pluck "arp$n.wav" synth "$eighth" pluck "$note" fade q 0.002 "$eighth" 0.1 vol 0.25
        notes+=("arp$n.wav")
        n=$((n + 1))
    done
done
sox -V1 "${notes[@]}" arp.wav

mix calm_mix.wav pads.wav arp.wav
exact calm_mix.wav "$loop" calm.wav
sox -V1 calm.wav calm_norm.wav norm -4
ogg calm_norm.wav music_calm

# Drums, one eighth-note slot at a time.
gen kick.wav synth "$eighth" sine 140/45 fade q 0.002 "$eighth" 0.2 vol 0.5
gen snare_noise.wav synth "$eighth" whitenoise vol 0.3 bandpass 1800 1.2q fade q 0.001 "$eighth" 0.2
gen snare_body.wav synth "$eighth" sine 220/160 fade q 0.001 "$eighth" 0.2 vol 0.25
mix snare.wav snare_noise.wav snare_body.wav
gen hat.wav synth 0.04 whitenoise vol 0.2 highpass 7000 fade q 0.001 0.04 0.035
sox -V1 hat.wav hat_slot.wav pad 0 0.21   # filled up to one eighth
mix kick_hat.wav kick.wav hat_slot.wav
mix snare_hat.wav snare.wav hat_slot.wav
# One bar: kick on 1 and 3 (and the off-beat before 4), snare on 2 and 4, hats throughout.
drum_bar=(kick_hat.wav hat_slot.wav snare_hat.wav hat_slot.wav kick_hat.wav kick_hat.wav snare_hat.wav hat_slot.wav)
sox -V1 "${drum_bar[@]}" drum_bar.wav
sox -V1 drum_bar.wav drum_bar.wav drum_bar.wav drum_bar.wav drums.wav

# Bass: driving eighth notes on each chord's root, muted by a low-pass.
bass=()
for i in 0 1 2 3; do
    gen "bass$i.wav" synth "$eighth" sawtooth "${basses[$i]}" vol 0.3 lowpass 500 fade q 0.004 "$eighth" 0.08
    for _ in 1 2 3 4 5 6 7 8; do bass+=("bass$i.wav"); done
done
sox -V1 "${bass[@]}" bass.wav

mix combat_mix.wav drums.wav bass.wav
exact combat_mix.wav "$loop" combat.wav
sox -V1 combat.wav combat_norm.wav norm -4
ogg combat_norm.wav music_combat

# ---------------------------------------------------------------------------------------------
# Victory: a fanfare played once, in C major (the calm loop's relative major) at the same tempo.
# Four bars C | F | G | F G, then a held C chord that rings out; 10 s in all.

win_chords=("C4 E4 G4" "F3 A3 C4" "G3 B3 D4" "F3 A3 C4" "G3 B3 D4")
win_chord_lens=(8 8 8 4 4)    # eighths per chord
win_arps=("C5 E5 G5 E5 C5 E5 G5 C6" "F4 A4 C5 A4 F4 A4 C5 F5" "G4 B4 D5 B4 G4 B4 D5 G5" "F4 A4 C5 F5" "G4 B4 D5 G5")
win_basses=(C2 F1 G1 F1 G1)
# The tune, note:eighths.
win_tune="G4:1 G4:1 C5:2 E5:2 G5:2  A5:3 G5:1 F5:2 A5:2  G5:2 F5:1 E5:1 D5:2 B4:2  A5:2 F5:2 D5:2 B4:1 D5:1"
win_end=2     # seconds of the closing chord (every clip stays within 10 s)
win_len=10

secs() { awk "BEGIN { print $1 * $eighth }"; }

# Lead: a brassy sawtooth and square pair per note, a soft attack so repeated notes are heard.
lead=()
n=0
for tok in $win_tune; do
    d=$(secs "${tok#*:}")
    mono "lead$n.wav" synth "$d" sawtooth "${tok%:*}" square "${tok%:*}" remix - \
        vol 0.4 lowpass 2400 fade q 0.015 "$d" 0.06
    lead+=("lead$n.wav")
    n=$((n + 1))
done
mono lead_end.wav synth "$win_end" sawtooth C6 square C6 remix - \
    vol 0.4 lowpass 2400 fade q 0.015 "$win_end" 1.5
sox -V1 "${lead[@]}" lead_end.wav lead.wav

# Pads, arpeggio and bass under each chord, as in the calm and combat loops.
wpads=(); warp=(); wbass=()
n=0
for i in 0 1 2 3 4; do
    d=$(secs "${win_chord_lens[$i]}")
    read -r a b c <<<"${win_chords[$i]}"
    mono "wpad$i.wav" synth "$d" triangle "$a" triangle "$b" triangle "$c" remix - \
        vol 0.18 lowpass 2000 fade h 0.1 "$d" 0.2
    wpads+=("wpad$i.wav")
    for note in ${win_arps[$i]}; do
        pluck "warp$n.wav" synth "$eighth" pluck "$note" fade q 0.002 "$eighth" 0.1 vol 0.2
        warp+=("warp$n.wav")
        n=$((n + 1))
    done
    # Bass in quarter notes.
    gen "wbass$i.wav" synth 0.5 sawtooth "${win_basses[$i]}" vol 0.2 lowpass 500 fade q 0.004 0.5 0.15
    for _ in $(seq $((win_chord_lens[i] / 2))); do wbass+=("wbass$i.wav"); done
done
mono wpad_end.wav synth "$win_end" triangle C4 triangle E4 triangle G4 triangle C5 remix - \
    vol 0.18 lowpass 2000 fade h 0.05 "$win_end" 1.6
# The closing chord is strummed: three plucks, each 30 ms after the one before.
strum=()
k=0
for note in C5 E5 G5; do
    pluck "strum$k.wav" synth "$win_end" pluck "$note" fade q 0.002 "$win_end" 1.6 vol 0.2
    sox -V1 "strum$k.wav" "strum_late$k.wav" pad "$(awk "BEGIN { print $k * 0.03 }")" \
        trim 0 "$win_end"
    strum+=("strum_late$k.wav")
    k=$((k + 1))
done
mix warp_end.wav "${strum[@]}"
gen wbass_end.wav synth "$win_end" sawtooth C2 vol 0.2 lowpass 500 fade q 0.004 "$win_end" 1.6
sox -V1 "${wpads[@]}" wpad_end.wav wpads.wav
sox -V1 "${warp[@]}" warp_end.wav warp.wav
sox -V1 "${wbass[@]}" wbass_end.wav wbass.wav

# Drums: a march beat for three bars, a snare roll through the fourth bar's second half, then a
# kick and a long cymbal wash on the closing chord.
sox -V1 snare.wav roll16.wav trim 0 0.125 fade q 0.001 0.125 0.1
march_bar=(kick.wav hat_slot.wav snare.wav hat_slot.wav kick.wav hat_slot.wav snare.wav hat_slot.wav)
roll_bar=(kick.wav hat_slot.wav snare.wav hat_slot.wav roll16.wav roll16.wav roll16.wav roll16.wav
    roll16.wav roll16.wav roll16.wav roll16.wav)
gen cymbal.wav synth "$win_end" whitenoise vol 0.12 highpass 5000 fade q 0.002 "$win_end" 1.9
mix wdrum_end.wav kick.wav cymbal.wav
sox -V1 "${march_bar[@]}" "${march_bar[@]}" "${march_bar[@]}" "${roll_bar[@]}" wdrum_end.wav wdrums.wav vol 0.5

mix win_mix.wav lead.wav wpads.wav warp.wav wbass.wav wdrums.wav
exact win_mix.wav "$win_len" win.wav
sox -V1 win.wav win_norm.wav norm -4
ogg win_norm.wav music_win

# ---------------------------------------------------------------------------------------------
# Ambience: a wind loop. Its last second is cross-faded into its first so it wraps smoothly.

gen wind_raw.wav synth 7 brownnoise synth 7 sine amod 0.3 vol 0.4 lowpass 600
sox -V1 wind_raw.wav head.wav trim 0 1 fade t 1
sox -V1 wind_raw.wav tail.wav trim 6 1 fade t 0 1 1
mix seam.wav head.wav tail.wav
sox -V1 wind_raw.wav body.wav trim 1 5
sox -V1 seam.wav body.wav wind.wav norm -6
ogg wind.wav wind_ambience

echo "make_sounds.sh: wrote $(ls "$out"/*.ogg | wc -l) files to $out ($(du -ch "$out"/*.ogg | tail -1 | cut -f1) in all)"
