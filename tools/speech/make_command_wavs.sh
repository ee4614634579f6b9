#!/usr/bin/env bash
# Speaks the demo's voice commands into WAV files with espeak-ng and sox:
# 16-bit mono PCM at 16 kHz, the rate the recognizer decodes, with a quarter
# second of silence before and after each phrase as a microphone would have.
# The files are committed, so that the recognizer's tests do not change with
# the synthesizer's version; run this again only to change them.
# Usage: make_command_wavs.sh <folder>
set -euo pipefail
out=$1
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# say <file> <phrase> [sox effects...]
say() {
    espeak-ng -v "${voice:-en-us}" -s 150 -w "$tmp/raw.wav" "$2"
    sox -q "$tmp/raw.wav" -r 16000 -b 16 -c 1 "$out/$1" pad "${pad:-0.25}" "${pad:-0.25}" "${@:3}"
}

# Convoy commands (the mode-1 grammar).
say left.wav "turn left"
say right.wav "turn right"
say straight.wav "go straight"
say forward.wav "forward"
say back.wav "go back"
say faster.wav "faster"
say slower.wav "slower"
say stop.wav "stop"
# A word the grammar lists as a mispronunciation of "left", and a direction
# the grammar answers with an error code.
say mispronounced.wav "turn lift"
say errorcode.wav "turn north"
# Paging the nine-line board (the mode-2 grammar).
say page.wav "show page three"
# Not in any grammar.
say outofgrammar.wav "what time is it"
# "stop" at 2 per cent of its volume: too soft to be a command.
say quiet.wav "stop" vol 0.02
# A second of nothing.
sox -q -n -r 16000 -b 16 -c 1 "$out/silence.wav" trim 0 1
# What the recognizer must reject although it is loud enough to decode: a
# sentence that shares a word with the commands, a whispered command, and
# breath-like noise rising and falling three times a second with no words.
say notacommand.wav "turn on the radio"
voice=en-us+whisper say whisper.wav "go back"
sox -q -R -n -r 16000 -b 16 -c 1 "$out/breathing.wav" synth 1.5 brownnoise tremolo 3 100 vol 0.2 pad 0.25 0.25
# A command with a second of exact digital silence on either side, as a
# gated input or a padded file gives it.
voice=en-us+f1 pad=1 say padded.wav "start"
