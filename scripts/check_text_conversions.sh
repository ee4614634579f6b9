#!/usr/bin/env bash
# Fails, naming each line, when program code outside src/platform turns text
# into Qt's text or back by any way but the platform layer's two conversions
# (platform::ShownText and platform::ProgramText in
# src/platform/win/ShownText.h).
#
# The program's text is Windows-1252. Qt's own ways read and write another
# encoding: Latin-1 (wrong for the 27 letters of 0x80-0x9F: €, Œ, the
# typographic quotes and dashes), UTF-8 (a byte of the code page such as é is
# no UTF-8, and comes back as a replacement character) or the locale's.
#
# What is looked for, in src/ outside src/platform, with comments left out:
#   QString::fromLatin1 / fromUtf8 / fromLocal8Bit / fromStdString / fromUcs4 /
#     fromWCharArray / fromStdWString / fromRawData / asprintf / vasprintf
#   .toLatin1() .toUtf8() .toLocal8Bit() .toStdString() .toStdWString()
#     .toWCharArray() .toUcs4()
#   QLatin1String QLatin1StringView QLatin1Char QUtf8StringView
#     QAnyStringView QStringDecoder QStringEncoder QTextCodec
#   qPrintable qUtf8Printable, the _L1 and _s literals
#   tr( and QObject::tr (its source text is read as UTF-8)
# The implicit ways (a const char* or a QByteArray taken as a QString) are
# refused by the compiler: the engine is built with
# QT_RESTRICTED_CAST_FROM_ASCII (src/CMakeLists.txt), which leaves only
# string literals, the program's own texts written in the source, to become
# QStrings without a call; this script checks that the definition is there.
#
# Usage: scripts/check_text_conversions.sh [source folder, default src]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
src="${1:-$root/src}"

pattern='QString::(fromLatin1|fromUtf8|fromLocal8Bit|fromStdString|fromUcs4|fromWCharArray|fromStdWString|fromRawData|asprintf|vasprintf)\b'
pattern+='|\.(toLatin1|toUtf8|toLocal8Bit|toStdString|toStdWString|toWCharArray|toUcs4)\('
pattern+='|\b(QLatin1String|QLatin1StringView|QLatin1Char|QUtf8StringView|QAnyStringView|QStringDecoder|QStringEncoder|QTextCodec)\b'
pattern+='|\b(qPrintable|qUtf8Printable)\('
pattern+='|"_(L1|s)\b'
pattern+='|(^|[^A-Za-z0-9_:.>])tr\(|QObject::tr\('

found=$(cd "$src" && grep -rnE --include='*.cpp' --include='*.h' "$pattern" . \
    | grep -v '^\./platform/' \
    | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)

status=0
if [ -n "$found" ]; then
    echo "Program text converted outside src/platform; use platform::ShownText / platform::ProgramText:" >&2
    echo "$found" | sed 's|^\./|  src/|' >&2
    status=1
fi
if ! grep -qF 'target_compile_definitions(brelmora_engine PRIVATE QT_RESTRICTED_CAST_FROM_ASCII)' "$src/CMakeLists.txt"; then
    echo "src/CMakeLists.txt no longer builds the engine with QT_RESTRICTED_CAST_FROM_ASCII," >&2
    echo "which makes the compiler refuse a const char* taken as a QString" >&2
    status=1
fi
exit "$status"
