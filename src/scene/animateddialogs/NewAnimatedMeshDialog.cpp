/*
 * Collects a name, a mesh file, an effect file and a class, and turns them into a
 * CAnimatedMeshProperties record. Open shows one NewWidget, kept in s_pDialog, and disables the
 * selection dialog. After that either Close drops the input and gives the selection dialog its
 * input back, or OnOk checks the fields, makes the record and passes it to OnRecordMade. Both
 * routes use Destroy, which clears s_pDialog before it closes the widget, so that the widget's
 * destructor does not start a second close.
 */
#include "scene/animateddialogs/NewAnimatedMeshDialog.h"

#include "app/services/Timer.h"
#include "app/windows/MovePausingDialog.h"
#include "platform/fs/Path.h"
#include "platform/win/FileDialog.h"
#include "platform/win/FramePlace.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/animated/AnimatedMeshClasses.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"
#include "scene/math/MathUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <filesystem>
#include <strings.h>

QWidget* CNewAnimatedMeshDialog::s_pDialog = nullptr;

namespace {

constexpr const char* kCaption = "New animated mesh properties";

// Finds a control by its number, which is its object name. Null when the dialog is closed or has
// no child of type T with that number.
template <class T>
T* NewDialogControl(int nId)
{
    QWidget* dialog = CNewAnimatedMeshDialog::GetWidget();
    return dialog ? dialog->findChild<T*>(QString::number(nId)) : nullptr;
}

class NewWidget : public CMovePausingDialog {
public:
    explicit NewWidget(QWidget* pParent) : CMovePausingDialog(pParent, "New Animated Mesh", CNewAnimatedMeshDialog::kDialog)
    {
        using Dialog = CNewAnimatedMeshDialog;
        platform::KeepEveryKey(this);
        m_pGrid = new QGridLayout(this);
        AddEdit(Dialog::kName, "Name:", -1);
        AddEdit(Dialog::kMeshFile, "Mesh file:", Dialog::kBrowseMesh);
        AddEdit(Dialog::kEffectFile, "Effect file:", Dialog::kBrowseEffect);
        m_pGrid->addWidget(new QLabel("Class:", this), m_nRow, 0);
        auto* classes = new QComboBox(this);
        classes->setObjectName(QString::number(Dialog::kClass));
        FillAnimatedMeshClassList(classes, CAnimatedMeshProperties::kDefaultClass);
        m_pGrid->addWidget(classes, m_nRow++, 1);
        // Enter typed into a field is OK, as in any dialog.
        AddButton(Dialog::kOk, "OK", 0, [] { Dialog::OnOk(); })->setDefault(true);
        AddButton(Dialog::kCancel, "Cancel", 1, [] { Dialog::Close(); });
    }
    // If the widget goes by a route other than Destroy, s_pDialog still points to it, and Close
    // then clears the pointer and enables the selection dialog.
    ~NewWidget() override
    {
        if (CNewAnimatedMeshDialog::GetWidget() == this)
            CNewAnimatedMeshDialog::Close();
    }

private:
    void AddEdit(int nId, const char* pszLabel, int nBrowse)
    {
        m_pGrid->addWidget(new QLabel(platform::ShownText(pszLabel), this), m_nRow, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(nId));
        edit->setMaxLength(CNewAnimatedMeshDialog::kMaxName);
        platform::ProgramTextValidator::Guard(edit);
        m_pGrid->addWidget(edit, m_nRow, 1);
        if (nBrowse >= 0)
            AddButton(nBrowse, "...", 2, [nId] { CNewAnimatedMeshDialog::BrowseAnimatedMeshFile(nId); });
        // Raised only after AddButton, which puts the browse button on the current row beside its
        // field.
        ++m_nRow;
    }
    template <class F>
    QPushButton* AddButton(int nId, const char* pszText, int nColumn, F onClick)
    {
        auto* button = new QPushButton(platform::ShownText(pszText), this);
        button->setObjectName(QString::number(nId));
        QObject::connect(button, &QPushButton::clicked, this, onClick);
        // The browse buttons sit beside their field, OK and Cancel below.
        m_pGrid->addWidget(button, nColumn == 2 ? m_nRow : kButtonRow, nColumn);
        return button;
    }

    // Must stay below the last row that m_nRow reaches: the three fields and the class list take
    // rows 0 to 3.
    static constexpr int kButtonRow = 10;
    QGridLayout* m_pGrid;
    int m_nRow = 0;
};

// Selection dialog's input back, and the focus with it.
void EnableSelection()
{
    if (QWidget* selection = CAnimatedMeshSelectionDialog::GetWidget()) {
        selection->setEnabled(true);
        selection->activateWindow();
    }
}

} // namespace

HWND GetNewAnimatedMeshDialog() { return CNewAnimatedMeshDialog::GetWidget() ? platform::HandleFromWidget(CNewAnimatedMeshDialog::GetWidget()) : nullptr; }

void CNewAnimatedMeshDialog::Open(QWidget* pSelection)
{
    if (s_pDialog || !pSelection)
        return;
    // A window of its own beside the selection dialog, not inside it: the
    // selection dialog is disabled while this one is open.
    s_pDialog = new NewWidget(pSelection->parentWidget());
    pSelection->setEnabled(false);
    platform::FitForOpening(s_pDialog);
    platform::PlaceFrameTopLeft(s_pDialog, platform::FrameTopLeft(pSelection));
    s_pDialog->show();
}

// Leaves the selection dialog disabled. Close enables it afterwards, while OnOk goes on to
// OnRecordMade.
void CNewAnimatedMeshDialog::Destroy()
{
    QWidget* dialog = s_pDialog;
    s_pDialog = nullptr;
    if (dialog)
        dialog->close();
}

void CNewAnimatedMeshDialog::Close()
{
    // Read before Destroy clears the pointer. A call with no dialog open must not move the focus
    // to the selection dialog.
    const bool open = s_pDialog != nullptr;
    Destroy();
    if (open)
        EnableSelection();
}

// A missing control reads as an empty string, which OnOk then reports like an empty field.
std::string CNewAnimatedMeshDialog::Text(int nEdit)
{
    auto* edit = NewDialogControl<QLineEdit>(nEdit);
    return edit ? platform::ProgramText(edit->text().left(kMaxName)) : std::string();
}

// Looks at the last dot only, and strips once: "walker.AMP" gives "walker", "a.amp.amp" gives
// "a.amp", and "walker.x" stays as it is. A bare ".amp" gives an empty name, which OnOk refuses.
std::string CNewAnimatedMeshDialog::RecordName(const std::string& typed)
{
    const size_t dot = typed.rfind('.');
    if (dot != std::string::npos && strcasecmp(typed.c_str() + dot, ".amp") == 0)
        return typed.substr(0, dot);
    return typed;
}

void CNewAnimatedMeshDialog::OnOk()
{
    if (!s_pDialog)
        return;
    // The extension goes before the checks, so that the duplicate test compares the name the
    // record will really get.
    const std::string name = RecordName(Text(kName));
    const std::string mesh = Text(kMeshFile);
    const std::string effect = Text(kEffectFile);
    const char* failure = nullptr;
    if (name.empty())
        failure = "Properties name missing";
    else if (name.find_first_of("\\/:") != std::string::npos)
        // The name becomes the record's file name in "AnimatedMeshes": a
        // folder in it would write the record somewhere else at exit.
        failure = "Properties name invalid";
    else if (CAnimatedMeshProperties::GetByName(name.c_str(), 0))
        failure = "Duplicate properties name";
    else if (mesh.empty())
        failure = "Mesh file name invalid";
    else if (effect.empty())
        failure = "Effect file name invalid";
    // Only the first failure is shown. The dialog stays open with its fields as typed.
    if (failure) {
        MessageBox(nullptr, failure, kCaption, MB_OK);
        return;
    }
    auto* record = new CAnimatedMeshProperties();
    // The record needs copies, since the three strings are locals that end with this function.
    record->m_pszName = StrDup(name.c_str());
    record->m_pszMeshName = StrDup(mesh.c_str());
    record->m_pszEffectName = StrDup(effect.c_str());
    // Read while the dialog is still open: after Destroy, NewDialogControl finds nothing and the
    // default class would be taken.
    auto* classes = NewDialogControl<QComboBox>(kClass);
    record->m_nClass = classes && classes->currentIndex() >= 0 ? classes->currentData().toInt()
                                                              : CAnimatedMeshProperties::kDefaultClass;
    // Destroy and not Close, which would enable and activate the selection dialog just before
    // OnRecordMade closes it.
    Destroy();
    CAnimatedMeshSelectionDialog::OnRecordMade(record);
}

// nEdit is both the field to fill and the choice of file type: kMeshFile asks for an .x file, any
// other field for an .fx file.
void CNewAnimatedMeshDialog::BrowseAnimatedMeshFile(int nEdit)
{
    auto* edit = NewDialogControl<QLineEdit>(nEdit);
    if (!edit)
        return;
    const bool mesh = nEdit == kMeshFile;
    const std::string typed = platform::ProgramText(edit->text());
    // The file dialog starts from the typed name, or from a default: an empty mesh field gives the
    // working folder plus "\AnimatedMeshes\xfile.x".
    std::string initial = platform::fs::ProgramWorkingFolder() + "\\AnimatedMeshes\\" +
                          (typed.empty() ? (mesh ? "xfile.x" : "effect.fx") : typed);
    char file[MAX_PATH] = {};
    char title[MAX_PATH] = {};
    // The buffer is zeroed and one byte is held back, so a path longer than 259 bytes is cut but
    // still ends in a zero.
    std::strncpy(file, initial.c_str(), sizeof file - 1);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = platform::HandleFromWidget(s_pDialog);
    // The filter is a list of description and pattern, each ended by a zero. The literal's own
    // closing zero supplies the second one that ends the list.
    ofn.lpstrFilter = mesh ? "Direct3D .x file (*.x)\0*.x\0" : "Effect file (*.fx)\0*.fx\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // Receives the file name without its folder, and this is what goes into the field.
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrTitle = mesh ? "Specify a mesh file" : "Specify an effect file";
    ofn.lpstrDefExt = mesh ? "x" : "fx";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    CTimer::StopMaster();
    const BOOL chosen = GetOpenFileName(&ofn);
    // Started again before the result is looked at, so that a cancelled choice does not leave the
    // master timer stopped.
    CTimer::StartMaster();
    if (chosen)
        edit->setText(platform::ShownText(title));
}
