#!/usr/bin/env bash
# Speaks the spoken dialogue's voice responses with espeak-ng into the game
# modes' voice folders: 16-bit mono PCM at 22050 Hz, the rate the sound
# output is set up for. The reconnaissance trainer's folder (LUZ) gets a
# second voice, so the modes sound apart.
# Usage: make_voice_responses.sh <Sounds folder>
set -euo pipefail
out=$1

responses=(
  "Welcome|Welcome. Hold the space bar and give a command."
  "TurnCommands|Say turn left, turn right, or go straight. Going straight ends the trial."
  "DriveCommands|Say forward, back, faster, slower, or stop. Stopping ends the trial."
  "PageCommands|Say show page, and a number from one to four."
  "Reminder|I am waiting for your command."
  "HoldSpace|Hold the space bar while you speak."
  "SpeakUp|Please speak up."
  "TooLoud|Not so loud, please."
  "Pardon|Pardon?"
  "SayAgain|Please say that again."
  "LeftNotLift|That is left, not lift."
  "Perfect|Perfect. On to the next stage."
  "Repeat|Let us try that once more."
  "Better|Better than last time."
  "Worse|That was harder than last time."
  "WellDone|Well done."
  "TurningLeft|Turning left."
  "TurningRight|Turning right."
  "Straight|Going straight on."
  "Forward|Moving forward."
  "Back|Backing up."
  "Faster|Faster."
  "Slower|Slower."
  "Stopping|Stopping."
  "Page|Page changed."
  "NoSuchPage|The brief has pages one to four."
  "NotCompass|Not north or south: say left, right or straight."
)

speak() { # folder voice
  mkdir -p "$out/$1"
  for entry in "${responses[@]}"; do
    name=${entry%%|*}
    text=${entry#*|}
    espeak-ng -v "$2" -s 160 -w "$out/$1/$name.tmp.wav" "$text"
    sox -q "$out/$1/$name.tmp.wav" -r 22050 -b 16 -c 1 "$out/$1/$name.wav"
    rm -f "$out/$1/$name.tmp.wav"
  done
}

speak VoiceResponse en-us
speak VoiceResponse/OMR en-us
speak VoiceResponse/LUZ en-us+f3
