/*
 * Runs the one window in which a street's colour, width, texture and name are edited. All state is
 * static: Open takes a street, builds the controls and shows the window, and the controls call
 * back into the static methods. Width and texture rebuild the street at once and colour goes
 * straight into its material, while the name is held back until the window is destroyed. That
 * destruction runs Forget, which hands over the name and clears the state for the next Open.
 */
#include "routing/StreetPropertiesDialog.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/ClearOfReadouts.h"
#include "buildings/BuildingDialogControls.h"
#include "editors/MissionPlanner.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "routing/Street.h"
#include "terrain/Terrain.h"

#include <QApplication>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The colour chooser's sixteen custom colours, kept for the whole run.
QColor s_customColors[16];

QColor DiffuseColor(const CStreet* pStreet)
{
    const D3DCOLORVALUE& d = const_cast<CStreet*>(pStreet)->GetMaterial()->Diffuse;
    return QColor(int(d.r * 255), int(d.g * 255), int(d.b * 255));
}

// The swatch: the street's colour, redrawn whenever it changes.
class ColorSwatch : public QFrame {
public:
    explicit ColorSwatch(QWidget* pParent) : QFrame(pParent)
    {
        // ApplyColor finds the swatch by this object name to repaint it.
        setObjectName(QString::number(CStreetPropertiesDialog::kSwatchId));
        setFrameShape(QFrame::Box);
        setMinimumSize(40, 24);
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        // The temporary painter ends with this statement, before QFrame opens its own on the same
        // widget.
        if (const CStreet* pStreet = CStreetPropertiesDialog::GetStreet())
            QPainter(this).fillRect(rect(), DiffuseColor(pStreet));
        QFrame::paintEvent(pEvent);
    }
};

} // namespace

QWidget* CStreetPropertiesDialog::s_pDialog = nullptr;
CStreet* CStreetPropertiesDialog::s_pStreet = nullptr;
QLabel* CStreetPropertiesDialog::s_pWidthText = nullptr;
std::string CStreetPropertiesDialog::s_strName;
// Outlives the window, so the next one can open where the last one stood.
POINT CStreetPropertiesDialog::s_ptLast = platform::kNotPlaced;

void CStreet::ShowPropertiesDialog() { CStreetPropertiesDialog::Open(this); }

QWidget* CStreet::GetPropertiesDialog() { return CStreetPropertiesDialog::GetDialog(); }

void CStreet::ChooseColor() { CStreetPropertiesDialog::ChooseColor(); }

// Asking again for the street already shown changes nothing. For another street the old window
// goes first, so that its name still reaches the old street.
void CStreetPropertiesDialog::Open(CStreet* pStreet)
{
    // Without a widget application streets are edited without it.
    if (!pStreet || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (s_pDialog) {
        if (s_pStreet == pStreet)
            return;
        Close();
    }
    s_pStreet = pStreet;
    s_strName = pStreet->GetStreetName() ? pStreet->GetStreetName() : "";
    QWidget* parent = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    auto* window = new platform::PlaceKeepingWindow(parent, Qt::Tool, &s_ptLast);
    s_pDialog = window;
    platform::KeepEveryKey(window);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setObjectName(QString::number(kDialogId));
    s_pDialog->setWindowTitle("Street properties");
    // Reads s_pStreet, s_strName and s_pDialog, so it comes after they are set.
    Build(parent);
    // The comparison keeps the end of an older window from clearing the state of a newer one.
    QObject::connect(s_pDialog, &QObject::destroyed, [dialog = s_pDialog] {
        if (s_pDialog == dialog)
            Forget();
    });
    window->MoveToPlace(parent, readouts::ClearOfMainView);
    s_pDialog->show();
}

void CStreetPropertiesDialog::Build(QWidget*)
{
    auto* layout = new QVBoxLayout(s_pDialog);
    auto* colorGroup = new QGroupBox("Street color", s_pDialog);
    auto* colorRow = new QHBoxLayout(colorGroup);
    colorRow->addWidget(new ColorSwatch(colorGroup));
    auto* choose = new QPushButton("Choose color...", colorGroup);
    choose->setObjectName(QString::number(kChooseColorId));
    QObject::connect(choose, &QPushButton::clicked, choose, [] { ChooseColor(); });
    colorRow->addWidget(choose);
    layout->addWidget(colorGroup);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Width", s_pDialog), 0, 0);
    s_pWidthText = buildingdialog::MakeLabel(s_pDialog, kWidthTextId, "");
    grid->addWidget(s_pWidthText, 0, 1);
    grid->addWidget(buildingdialog::MakeSpinner(s_pDialog, kWidthArrowsId, [](int nDirection) { StepWidth(nDirection); }),
                    0, 2);
    grid->addWidget(new QLabel("Texture", s_pDialog), 1, 0);
    // The rows offered match those the texture is divided into when the strip is built.
    grid->addWidget(buildingdialog::MakeCounter(s_pDialog, kTextureArrowsId, 0, CStreet::kTextureRows - 1,
                                                s_pStreet->GetTextureIndex(), [](int nRow) { SetTexture(nRow); }),
                    1, 1, 1, 2);
    grid->addWidget(new QLabel("Name:", s_pDialog), 2, 0);
    // The text goes in before the signal is connected, so filling it does not count as typing.
    auto* name = new QLineEdit(platform::ShownText(s_strName), s_pDialog);
    name->setObjectName(QString::number(kNameId));
    name->setMaxLength(kMaxNameLength);
    platform::ProgramTextValidator::Guard(name);
    QObject::connect(name, &QLineEdit::textChanged, name,
                     [](const QString& text) { s_strName = platform::ProgramText(text); });
    grid->addWidget(name, 2, 1, 1, 2);
    layout->addLayout(grid);
    ShowWidth();
}

void CStreetPropertiesDialog::ShowWidth()
{
    if (!s_pWidthText || !s_pStreet)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%g m", double(CTerrain::GridToMeters(s_pStreet->GetWidth())));
    s_pWidthText->setText(platform::ShownText(text));
}

// Only the sign of the direction counts. Steps multiply and divide by the same factor, so one up
// and one down returns to the same width, rounding aside.
void CStreetPropertiesDialog::StepWidth(int nDirection)
{
    if (!s_pStreet || nDirection == 0)
        return;
    const float fWidth = s_pStreet->GetWidth();
    s_pStreet->SetWidth(nDirection > 0 ? fWidth * kWidthStep : fWidth / kWidthStep);
    Changed();
    CMissionPlanner::RefreshFor(0);
    ShowWidth();
}

void CStreetPropertiesDialog::SetTexture(int nRow)
{
    if (!s_pStreet)
        return;
    s_pStreet->SetTextureIndex(nRow);
    Changed();
}

// A new width or texture needs the street's mesh anew; its photo-ops and
// marks go with the old one.
void CStreetPropertiesDialog::Changed()
{
    // Rebuilt before the frame is asked for, so that frame can show the new mesh.
    s_pStreet->Rebuild();
    ShowFrame();
}

void CStreetPropertiesDialog::ShowFrame()
{
    if (HWND hMain = CGameObject::GetMainWindow())
        SendMessage(hMain, WM_APP_RENDER_FRAME, 0, 0);
}

// Sets diffuse and ambient together and leaves their alpha alone.
void CStreetPropertiesDialog::ApplyColor(const QColor& color)
{
    if (!s_pStreet || !color.isValid())
        return;
    D3DMATERIAL9* pMaterial = s_pStreet->GetMaterial();
    const float r = float(color.red()) / 255, g = float(color.green()) / 255, b = float(color.blue()) / 255;
    pMaterial->Diffuse.r = pMaterial->Ambient.r = r;
    pMaterial->Diffuse.g = pMaterial->Ambient.g = g;
    pMaterial->Diffuse.b = pMaterial->Ambient.b = b;
    // Packed as alpha, red, green, blue: 255, 120, 0 becomes 0xFFFF7800.
    CStreet::SetNewStreetColor(0xFF000000 | D3DCOLOR(color.red()) << 16 | D3DCOLOR(color.green()) << 8 |
                               D3DCOLOR(color.blue()));
    if (QWidget* swatch = s_pDialog ? s_pDialog->findChild<QWidget*>(QString::number(kSwatchId)) : nullptr)
        swatch->update();
    // The colour needs no new mesh, but a paused scene shows it only in a
    // new frame.
    ShowFrame();
}

// The chooser's exec runs its own event loop, so the window and its street may be gone when it
// returns; the QPointer then reads null.
void CStreetPropertiesDialog::ChooseColor()
{
    if (!s_pStreet)
        return;
    // Custom colours belong to QColorDialog as a whole, so they are put in before and read back
    // after, even on cancel.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, s_customColors[i]);
    // Owned by the dialog: should the street go while the chooser is open,
    // the chooser goes with the dialog and nothing is applied.
    QPointer<QColorDialog> chooser = new QColorDialog(DiffuseColor(s_pStreet), s_pDialog);
    chooser->setObjectName("ColorChooser");
    chooser->setWindowTitle("Color");
    const bool bConfirmed = chooser->exec() == QDialog::Accepted && chooser;
    for (int i = 0; i < 16; ++i)
        s_customColors[i] = QColorDialog::customColor(i);
    if (!chooser)
        return;
    // Read before the chooser is deleted; left alone, it would live on until its parent goes.
    const QColor chosen = chooser->selectedColor();
    delete chooser;
    if (bConfirmed)
        ApplyColor(chosen);
}

// Deleting emits destroyed, which runs Forget, so the state is cleared on return. The place has to
// be read while the window still exists.
void CStreetPropertiesDialog::Close()
{
    if (!s_pDialog)
        return;
    s_ptLast = platform::PlaceOf(s_pDialog);
    // At once: a street that takes the dialog over needs it gone.
    delete s_pDialog;
}

void CStreetPropertiesDialog::OnStreetDestroyed(CStreet* pStreet)
{
    if (!s_pDialog || s_pStreet != pStreet)
        return;
    // The name would be written into a street on its way out.
    s_pStreet = nullptr;
    Close();
}

void CStreetPropertiesDialog::ForgetPlace() { s_ptLast = platform::kNotPlaced; }

void CStreetPropertiesDialog::Forget()
{
    // An empty name is passed as null and a long one is cut to kMaxNameLength. The temporary
    // string lives until the call returns, so the pointer holds that long.
    if (s_pStreet)
        s_pStreet->SetStreetName(s_strName.empty() ? nullptr : s_strName.substr(0, kMaxNameLength).c_str());
    s_pDialog = nullptr;
    s_pStreet = nullptr;
    s_pWidthText = nullptr;
    s_strName.clear();
}
