// What a file written from a document held when it was last read or
// written, so that a file is written only when something in it changed: a
// record nobody edited is not rewritten at every exit, and a value that was
// refused on reading is not written back in its place. The record that owns
// the file holds its snapshot.
#pragma once

#include "app/xml/XmlDocument.h"

#include <string>

class CXmlFileSnapshot {
public:
    // Remembers what the document would write to pszPath now.
    void Take(CXmlDocument* pDoc, const char* pszPath);
    // Writes the document to pszPath unless it and the path are what the
    // snapshot holds; S_OK also when there was nothing to write. A written
    // file becomes the new snapshot.
    HRESULT SaveIfChanged(CXmlDocument* pDoc, const char* pszPath);
    // Whether the document or the path differ from what the snapshot holds
    // (true when none was taken).
    bool IsChanged(CXmlDocument* pDoc, const char* pszPath) const;

private:
    bool Holds(const std::string& bytes, const char* pszPath) const;

    std::string m_strPath;
    std::string m_strBytes;
    bool m_bTaken = false;
};
