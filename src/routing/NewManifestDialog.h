// "New convoy manifest": asks for a name, checks it, and makes a default
// manifest of that name the editor's and the current one. A refused name
// keeps the dialog open with a message saying why.
#pragma once

#include "routing/ConvoyDialogWindow.h"

class QLineEdit;
class QPushButton;

class CNewManifestDialog : public CConvoyDialogWindow {
public:
    static constexpr int kNameBox = 1773;
    // The name becomes the file name "<name>.cvy", written first under a
    // temporary name a process number longer, and a file name holds at most
    // 255 bytes here: a longer name would be refused only at exit, when the
    // manifest is written, and the manifest lost.
    static constexpr int kMaxNameLength = 240;

    static void Open(HWND hOwner);
    static CNewManifestDialog* Get() { return static_cast<CNewManifestDialog*>(s_pInstance); }

    // The message that refuses the name, or null when it will do. The name
    // becomes a file name, so the characters a file name cannot hold are
    // refused, and so is one that differs from an existing manifest's only
    // in case.
    static const char* CheckName(const char* pszName);

    QLineEdit* GetNameBox() const { return m_pName; }
    QPushButton* GetOkButton() const { return m_pOk; }
    void OnOk();

private:
    explicit CNewManifestDialog(HWND hOwner);

    QLineEdit* m_pName = nullptr;
    QPushButton* m_pOk = nullptr;

    static CConvoyDialogWindow* s_pInstance;
};
