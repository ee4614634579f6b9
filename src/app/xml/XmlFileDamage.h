// Whether a file that is there can be taken as a file of one format: it must
// read as XML and carry the format's own root element. A file that cannot
// holds something the program does not understand, and is not to be saved
// over as though it were missing.
#pragma once

#include "app/xml/XmlDocument.h"

#include <string>

// Loads the file into *pXml; "" when it reads with the root element
// pszRoot, else why not ("cannot be read", "cannot be read (it is a
// folder, not a regular file)" for a file refused unread, which is then
// said nowhere else, "has no root element", "has the root element "X", not
// "Y"").
std::string XmlFileDamage(CXmlDocument* pXml, const std::string& path, const char* pszRoot);

// "" when the root element is named pszRoot, else why the file is not one of
// that format ("has the root element "X", not "Y"").
std::string ForeignRoot(CXmlDocument* pXml, XMLNODE root, const char* pszRoot);

// Whether the root element is not named pszRoot. Such a file is read as one
// of the format all the same, but may be something else of the user's that a
// file written back would replace: the caller keeps it as it is, and this
// logs once, with the file and its root, that it does.
bool SayForeignRootKept(CXmlDocument* pXml, XMLNODE root, const char* pszRoot, const std::string& path);
