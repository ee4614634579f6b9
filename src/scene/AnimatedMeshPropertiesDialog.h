// The animated-mesh properties dialog (969): the Mesh page edits the record
// of the figure it was opened for, the Instance page the figure itself. One
// dialog at a time; it closes with its figure.
#pragma once

class CAnimatedMeshObject;
class QWidget;

class CAnimatedMeshPropertiesDialog {
public:
    // Opens the dialog for pObject (bottom right of the main window the
    // first time, then where it was last closed), or moves it there.
    static void Open(CAnimatedMeshObject* pObject, QWidget* pParent);
    static void Close();
    // Closes the dialog when it shows pObject.
    static void CloseFor(const CAnimatedMeshObject* pObject);
    // The figure the dialog shows, or null when it is closed.
    static CAnimatedMeshObject* GetObject();
};
