#!/usr/bin/env bash
# Speaks a hold-out set for measuring the recognizer (bench/SpeechHoldoutBench)
# into a folder: every phrase of both demo grammars and sentences that are not
# in them, by voices and speeds the committed test recordings do not use
# (those are en-us at 150 words a minute), under four conditions:
#   clean   16 kHz, with digital silence before and after, as synthesized;
#   snr15   pink noise at 15 dB below the speech, over the whole file;
#   snr10   the same at 10 dB;
#   8k      the clean file at 8 kHz, as a telephone line would bring it;
# and silences (nothing, quiet room noise, a hum). The files are not kept in
# the repository: some 3,000 of them take a minute or two to make and about
# 150 MB. truth.tsv names, per file, the condition, the grammar to decode
# against, the voice, the words spoken and the command a listener expects
# ("-": none, the utterance must be rejected).
# Usage: make_holdout.sh <folder> [jobs]
set -euo pipefail
out=$1
jobs=${2:-2}
mkdir -p "$out"

voices=(en-gb+f3 en-gb-scotland+m3 en-029+f2 en-gb-x-rp+m5 en-us-nyc+f4 en-gb-x-gbclan+m7)
speeds=(125 185)

# <words>|<command>: the convoy grammar (speechgrammar.cfg).
convoy=(
    "turn left|Left" "go left please|Left" "turn lift|Left"
    "turn right|Right" "right please|Right"
    "go straight|Straight" "straight on|Straight" "turn straight on please|Straight"
    "turn north|CompassDirection" "go south|CompassDirection" "east|CompassDirection"
    "turn west please|CompassDirection"
    "forward|Forward" "go forward please|Forward" "start|Forward"
    "back|Back" "go back|Back"
    "faster|Faster" "speed up please|Faster"
    "slower|Slower" "slow down|Slower"
    "stop|Stop" "halt|Stop" "stop please|Stop"
)
# The paging grammar (OMRgrammar.cfg): every number, each carrier in turn.
pages=()
numbers=(zero one two three four five six seven eight nine)
carriers=("show page" "go to page" "page")
for n in "${!numbers[@]}"; do
    pages+=("${carriers[n % 3]} ${numbers[n]}|Page$n")
done
# Short sentences of neither grammar; some share a word with a command.
others=(
    "what time is it" "good morning" "how are you today" "thank you very much"
    "where is the station" "can you hear me" "it is raining again" "open the window"
    "i would like a coffee" "call my brother" "the meeting is at noon" "turn on the radio"
    "stop the music" "left the keys at home" "that is not right" "we went straight home"
    "play something quiet" "the car is red" "how far is the city" "send the report"
    "what is the weather like" "bring me the map" "the light is green" "i am not sure"
    "switch off the engine" "look at the sky" "hello there" "my name is anna"
    "is anybody listening" "read the page again" "seven people came" "pick up the phone"
    "the bus is late" "nice to meet you"
)

# The files of one utterance under every condition. Noise is scaled to the
# RMS of the spoken part alone (leading and trailing silence cut off).
speak() { # <name> <voice> <speed> <words>
    local name=$1 voice=$2 speed=$3 words=$4 tmp
    tmp=$(mktemp -d)
    espeak-ng -v "$voice" -s "$speed" -w "$tmp/raw.wav" "$words"
    sox -q "$tmp/raw.wav" -r 16000 -b 16 -c 1 "$out/clean/$name.wav" pad 0.3 0.3
    sox -q "$out/clean/$name.wav" -r 8000 "$out/8k/$name.wav"
    local rms len
    rms=$(sox "$tmp/raw.wav" -n silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse stat 2>&1 \
        | awk '/RMS +amplitude/ {print $3}')
    len=$(soxi -D "$out/clean/$name.wav")
    sox -q -R -n -r 16000 -b 16 -c 1 "$tmp/noise.wav" synth "$len" pinknoise
    local noise
    noise=$(sox "$tmp/noise.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
    for snr in 15 10; do
        local gain
        gain=$(awk -v s="$rms" -v n="$noise" -v d="$snr" 'BEGIN { printf "%.6f", s / n / 10 ^ (d / 20) }')
        sox -q -m -v 1 "$out/clean/$name.wav" -v "$gain" "$tmp/noise.wav" "$out/snr$snr/$name.wav"
    done
    rm -rf "$tmp"
}
export -f speak
export out

mkdir -p "$out/clean" "$out/8k" "$out/snr15" "$out/snr10" "$out/silence"
truth="$out/truth.tsv"
printf 'file\tcondition\tgrammar\tvoice\twords\tcommand\n' > "$truth"
list="$out/utterances.txt"
: > "$list"

# add <grammar> <words|command> <voice index> <speed>
add() {
    local grammar=$1 words=${2%|*} command=${2#*|} v=$3 speed=$4
    local name
    name="$(echo "$words" | tr ' ' '_')-v$v-s$speed"
    printf '%s\t%s\t%s\t%s\n' "$name" "${voices[v]}" "$speed" "$words" >> "$list"
    for condition in clean snr15 snr10 8k; do
        printf '%s/%s.wav\t%s\t%s\t%s\t%s\t%s\n' "$condition" "$name" "$condition" "$grammar" \
            "${voices[v]}/$speed" "$words" "$command" >> "$truth"
    done
}

for v in "${!voices[@]}"; do
    for speed in "${speeds[@]}"; do
        for item in "${convoy[@]}"; do add speechgrammar.cfg "$item" "$v" "$speed"; done
        for item in "${pages[@]}"; do add OMRgrammar.cfg "$item" "$v" "$speed"; done
    done
    # Every other sentence at each speed, so each voice says each one once;
    # each is decoded against both grammars.
    for i in "${!others[@]}"; do
        speed=${speeds[(i + v) % 2]}
        add speechgrammar.cfg "${others[i]}|-" "$v" "$speed"
        add OMRgrammar.cfg "${others[i]}|-" "$v" "$speed"
    done
done
# The two grammars' copies of one sentence share their files.
sort -u -o "$list" "$list"
awk -F '\t' '{ print $1 "\t" $2 "\t" $3 "\t" $4 }' "$list" \
    | tr '\n' '\0' | xargs -0 -P "$jobs" -I {} bash -c 'IFS=$'"'"'\t'"'"' read -r n v s w <<< "$1"; speak "$n" "$v" "$s" "$w"' _ {}

# Silences: nothing at all, and sound with no words in it.
silence() { # <name> <sox effects or synth...>
    sox -q -R -n -r 16000 -b 16 -c 1 "$out/silence/$1.wav" "${@:2}"
    for grammar in speechgrammar.cfg OMRgrammar.cfg; do
        printf 'silence/%s.wav\tsilence\t%s\t-\t\t-\n' "$1" "$grammar" >> "$truth"
    done
}
silence zero-1s trim 0 1
silence zero-3s trim 0 3
silence room-quiet synth 2 pinknoise vol 0.003
silence room-loud synth 2 pinknoise vol 0.03
silence fan synth 2 brownnoise vol 0.05
silence hiss synth 2 whitenoise vol 0.01
silence hum synth 2 sine 50 sine 100 vol 0.05
silence breath synth 2 pinknoise band 800 600 tremolo 0.5 90 vol 0.1
silence panting synth 1.5 brownnoise tremolo 2.5 100 vol 0.15
silence rustle synth 1.5 pinknoise tremolo 4 80 vol 0.05
echo "$(($(wc -l < "$truth") - 1)) utterances in $out"
