/*
 * Asks for a name and creates a convoy manifest once CheckName has no objection. A refusal is
 * shown in a message box and leaves the typed text in place for correction; Cancel creates
 * nothing. On success the new manifest becomes the current one and is loaded into the manifest
 * editor if that is open.
 */
#include "routing/NewManifestDialog.h"

#include "platform/win/MessageBox.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"
#include "routing/ConvoyManifest.h"
#include "routing/ManifestEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <string>

CConvoyDialogWindow* CNewManifestDialog::s_pInstance = nullptr;

namespace {

constexpr const char* kCaption = "New convoy manifest";
constexpr const char* kNameMissing = "Error creating new convoy manifest:\nName missing";
constexpr const char* kInvalidCharacter = "Error creating new convoy manifest:\nName contains invalid character.";
constexpr const char* kSpaceAtEnd = "Error creating new convoy manifest:\nName starts or ends with space.";
constexpr const char* kExists = "Error creating new convoy manifest:\nA convoy manifest with this name already exists.";
constexpr const char* kForbidden = "\\/:*?\"<>|";

} // namespace

void CNewManifestDialog::Open(HWND hOwner)
{
    if (s_pInstance)
        return;
    auto* dialog = new CNewManifestDialog(hOwner);
    dialog->ShowOpened();
    dialog->m_pName->setFocus();
}

CNewManifestDialog::CNewManifestDialog(HWND hOwner)
    : CConvoyDialogWindow(hOwner, kCaption, Placement::kCentred, &s_pInstance)
{
    auto* layout = new QGridLayout(this);
    auto* prompt = new QLabel("Type in a name for the new convoy manifest and press OK.", this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt, 0, 0, 1, 2);
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QString::number(kNameBox));
    // CheckName does not test the length, so the limit is kept here by the box.
    m_pName->setMaxLength(kMaxNameLength);
    platform::ProgramTextValidator::Guard(m_pName);
    layout->addWidget(m_pName, 1, 0, 1, 2);
    m_pOk = new QPushButton("OK", this);
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    layout->addWidget(m_pOk, 2, 0);
    layout->addWidget(cancel, 2, 1);
    QObject::connect(m_pOk, &QPushButton::clicked, this, [this] { OnOk(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { Close(); });
}

// The first problem found from left to right decides the message: " a?" is refused for its space,
// "a? " for the question mark. Spaces inside a name are allowed, and a single space counts as one
// at the end.
const char* CNewManifestDialog::CheckName(const char* pszName)
{
    const size_t length = std::strlen(pszName);
    if (length == 0)
        return kNameMissing;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(pszName[i]);
        // The range test has to come before strchr, which would also match a zero byte against the
        // string's terminator.
        if (c < 32 || c > 126 || std::strchr(kForbidden, c))
            return kInvalidCharacter;
        if (c == ' ' && (i == 0 || i == length - 1))
            return kSpaceAtEnd;
    }
    if (CConvoyManifest::FindByName(pszName))
        return kExists;
    return nullptr;
}

void CNewManifestDialog::OnOk()
{
    // A character the code page lacks comes as "<U+...>", whose "<" no name
    // may hold.
    const std::string name = platform::ProgramText(m_pName->text());
    const char* refusal = CheckName(name.c_str());
    if (refusal) {
        MessageBox(GetHwnd(), refusal, kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // The name is set before the manifest is handed on, because SetManifest reads it for the
    // editor's name box.
    auto* manifest = new CConvoyManifest();
    manifest->SetName(name.c_str());
    CConvoyManifest::SetCurrent(manifest);
    // The editor may be closed by now, in which case making the manifest current is enough.
    if (CManifestEditor* editor = CManifestEditor::Get())
        editor->SetManifest(manifest);
    Close();
}
