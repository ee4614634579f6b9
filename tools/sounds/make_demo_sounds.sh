#!/usr/bin/env bash
# Makes the demo's sound effects with sox: 16-bit mono PCM at 22050 Hz, the
# rate the sound output is set up for.
# Usage: make_demo_sounds.sh <Sounds folder>
set -euo pipefail
out=$1
mkdir -p "$out"
make() { sox -q -n -r 22050 -b 16 -c 1 "$out/$1" "${@:2}"; }

# The range finder: its laser charging up, the trigger, the shot.
make Charging.wav synth 1.2 sine 200-1200 fade 0.05 1.2 0.1 vol 0.5
make Click.wav synth 0.03 square 1000 fade 0 0.03 0.02 vol 0.5
make Snap.wav synth 0.12 whitenoise fade 0 0.12 0.1 vol 0.6

# An explosion: a burst of low rumble that dies away over two seconds.
make Explosion.wav synth 2.2 brownnoise fade 0 2.2 1.9 lowpass 600 gain -n -1 vol 0.9

# The observer on foot: a footstep on gravel, and a shot heard close by.
make Footstep.wav synth 0.15 brownnoise fade 0 0.15 0.12 lowpass 900 vol 0.7
make Gunshot.wav synth 0.5 whitenoise fade 0 0.5 0.45 lowpass 3000 vol 0.9
# The race vehicles. The motor and the muffler loop: whole cycles of their
# tones fill each file, so the loop joins without a click. The skid loops
# too; the collision, the gate chime and a wheel's landing play once.
make Motor.wav synth 1.0 sawtooth 55 gain -8 lowpass 900 vol 0.8
make Muffler.wav synth 1.0 square 40 gain -8 lowpass 300 vol 0.7
make CarSkid.wav synth 1.0 pinknoise bandpass 2500 1000h vol 0.5
make Collision.wav synth 0.6 brownnoise fade 0 0.6 0.5 lowpass 1200 gain -n -1 vol 0.9
make CourseGate.wav synth 0.5 sine 880 fade 0 0.5 0.4 vol 0.5
make thump.wav synth 0.15 sine 80-40 fade 0 0.15 0.12 vol 0.8
# The town's pedestrians: a left and a right footfall, one a shade lower.
make Footfall00.wav synth 0.09 brownnoise fade 0 0.09 0.07 lowpass 700 vol 0.6
make Footfall01.wav synth 0.09 brownnoise fade 0 0.09 0.07 lowpass 550 vol 0.6

# The wheelchair game's sounds, in their own folder.
mkdir -p "$out/ZANT"
make ZANT/ApplePickedRed.wav synth 0.25 sine 660-990 fade 0 0.25 0.1 vol 0.6
make ZANT/ApplePickedRotten.wav synth 0.35 sine 300-150 fade 0 0.35 0.2 vol 0.6
make ZANT/ApplePickedGolden.wav synth 0.5 sine 880-1760 fade 0 0.5 0.2 vol 0.6
make ZANT/Grunt.wav synth 0.2 sawtooth 120-90 lowpass 600 fade 0 0.2 0.1 vol 0.6
make ZANT/Collision.wav synth 0.4 brownnoise fade 0 0.4 0.3 lowpass 1000 vol 0.9
make ZANT/Turbo.wav synth 0.8 sawtooth 200-800 lowpass 2000 fade 0 0.8 0.3 vol 0.5
make ZANT/BackgroundMusic.wav synth 4.0 sine 262 sine 330 sine 392 sine 330 remix - gain -12 vol 0.5
make ZANT/Chewing.wav synth 0.4 pinknoise tremolo 12 90 lowpass 1500 fade 0 0.4 0.1 vol 0.6
make ZANT/Elimination.wav synth 0.3 sine 500-200 fade 0 0.3 0.2 vol 0.5
make ZANT/WinGame.wav synth 1.2 sine 523-1046 fade 0 1.2 0.4 vol 0.6
make ZANT/LoseGame.wav synth 1.2 sine 400-100 fade 0 1.2 0.4 vol 0.6
