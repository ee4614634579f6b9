// XML documents: a small DOM of ours over libxml2.
//
// Offers: documents loaded from and saved to files (saving writes a
// temporary file beside the target, then renames it over the target, so a
// file is replaced whole or not at all); the XML declaration kept as the
// document's first child, a processing instruction named "xml", as a DOM
// presents it, and written back with the encoding it names; nodes of every
// kind under the DOM's names ("#text", "#comment", "#cdata-section",
// "#document") and type numbers; whitespace-only text dropped on load, so
// that an indented file reads like a compact one; comments and processing
// instructions kept; files in Windows-1252 read and written through an
// encoder of ours; the conversion between the program's 8-bit Windows-1252
// text and the DOM's UTF-8 (Windows1252.h).
// Does not offer: namespaces (prefixed names are plain names here, and
// namespace declarations are not attributes), DTD validation, loading of
// external entities or anything from the network, XPath, line breaks or
// indentation of our own in saved files.
// Malformed input never crashes: loading fails and the document is empty;
// libxml2 nests at most 256 elements deep and the load fails beyond that.
#pragma once

#include "platform/xml/DomDocument.h"
#include "platform/xml/DomNode.h"
#include "platform/xml/Windows1252.h"
