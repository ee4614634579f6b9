// Scene files (".mob"): XML with the root element "Scene" and one child
// element per placed object, plus the lighting section. Loading replaces
// every object of the scene classes by the file's, each element read by
// the class that owns it; saving asks every object of the scene, in list
// order, to write its element. The application's LoadScene and SaveScene
// go through here. Main thread only.
#pragma once

#include "app/xml/XmlDocument.h"
#include "platform/win/Windows.h"

#include <string>

class CSceneFile {
public:
    using ELEMENTREADER = void (*)(CXmlDocument* pDoc, XMLNODE element);

    static constexpr const char* kRootName = "Scene";

    // False, with a log line and the scene left as it was, when the file
    // does not open or has no root element. The progress dialog shows over
    // hOwner, when that window exists.
    static bool Load(const char* pszPath, HWND hOwner);
    // False, reported in the log and a message box, when the file could not
    // be written; a file that was there keeps its old contents.
    static bool Save(const char* pszPath);
    // Asks for the file name and saves; false on cancel or failure.
    static bool SaveWithDialog(HWND hOwner);
    // Deletes every object of the scene classes, as a load does first.
    static void Clear();

    // The reader of the element's name, compared without regard to case;
    // null for a name no class reads.
    static ELEMENTREADER FindReader(const char* pszName);
    // The last scene the open scenario names; without one, the open
    // elevation file's path with the extension ".mob"; empty when neither.
    static std::string DefaultFileName();

private:
    static void ReadElements(CXmlDocument* pDoc, XMLNODE root, HWND hOwner);
    static void FinishLoad();
};
