/*
 * Runs the autonomy wizard as a single window whose state is the step number in the shared
 * profile. Back, Next, the step list and the welcome buttons all go through GoToStep, which stores
 * the step and calls Update to choose the page and set the controls to match. Code outside the
 * window reaches it through the free functions at the end, which do nothing or return null while
 * no wizard is open. Creating it resets the profile, and destroying it closes the dialogs and
 * deletes the events.
 */
#include "aircraft/AutonomyWizard.h"

#include "aircraft/AdaptiveGraph.h"
#include "aircraft/AdaptivePage.h"
#include "aircraft/AutonomyBanner.h"
#include "aircraft/AutonomyLevelPage.h"
#include "aircraft/AutonomyOptionsDialog.h"
#include "aircraft/AutonomyProfile.h"
#include "aircraft/AutonomySummaryPage.h"
#include "aircraft/EventOptionsDialog.h"
#include "platform/win/FramePlace.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

// In the order of AutonomyStep: an entry's index in the step list is used directly as the step
// number.
const char* const kStepNames[] = {"Start", "Coverage", "Flights", "Analysis", "Threats", "Routes", "Finish"};

class WizardWindow : public QWidget {
public:
    explicit WizardWindow(QWidget* pParent);
    ~WizardWindow() override;

    void Update();

private:
    QWidget* MakeWelcomePage();
    QPushButton* AddButton(QHBoxLayout* pRow, const char* text, int nId);
    void GoToStep(int nStep);

    CAutonomyBanner* m_pBanner;
    QComboBox* m_pSteps;
    QStackedWidget* m_pPages;
    QWidget* m_pWelcome;
    // Indexed by task number less one, so steps 1 to 5 use elements 0 to 4.
    std::array<CAutonomyLevelPage*, kAutonomyTasks> m_taskPages{};
    CAutonomySummaryPage* m_pSummary;
    CAdaptivePage* m_pAdaptive;
    QPushButton* m_pBack;
    QPushButton* m_pNext;
    QPushButton* m_pOk;
};

// Goes null when the window deletes itself on closing, which lets CreateAutonomyWizard open a new
// one.
QPointer<WizardWindow> s_pWizard;

WizardWindow::WizardWindow(QWidget* pParent) : QWidget(pParent, Qt::Dialog)
{
    setObjectName("506");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Autonomy wizard");
    auto* pLayout = new QVBoxLayout(this);
    m_pBanner = new CAutonomyBanner(this);
    pLayout->addWidget(m_pBanner, 0, Qt::AlignHCenter);
    m_pSteps = new QComboBox(this);
    m_pSteps->setObjectName("1601");
    for (const char* name : kStepNames)
        m_pSteps->addItem(platform::ShownText(name));
    pLayout->addWidget(m_pSteps, 0, Qt::AlignLeft);
    m_pPages = new QStackedWidget(this);
    m_pPages->setObjectName("1600");
    m_pWelcome = MakeWelcomePage();
    m_pPages->addWidget(m_pWelcome);
    for (int nTask = 1; nTask <= kAutonomyTasks; ++nTask) {
        m_taskPages[size_t(nTask - 1)] = new CAutonomyLevelPage(nTask, m_pPages);
        m_pPages->addWidget(m_taskPages[size_t(nTask - 1)]);
    }
    m_pSummary = new CAutonomySummaryPage(m_pPages);
    m_pPages->addWidget(m_pSummary);
    // One adaptive page serves all five tasks; Update tells it which task to show. Pages are
    // chosen by pointer, so its place after the summary does not matter.
    m_pAdaptive = new CAdaptivePage(m_pPages);
    m_pPages->addWidget(m_pAdaptive);
    pLayout->addWidget(m_pPages);
    auto* pButtons = new QHBoxLayout;
    m_pBack = AddButton(pButtons, "<-- Back", 1402);
    m_pNext = AddButton(pButtons, "Next -->", 1523);
    pButtons->addStretch();
    m_pOk = AddButton(pButtons, "OK", 1);
    // Enter is OK, as in any dialog.
    m_pOk->setDefault(true);
    QPushButton* pCancel = AddButton(pButtons, "Cancel", 2);
    pLayout->addLayout(pButtons);

    // Refers to the static profile, which outlives the window, so the handlers below see the
    // current step at each click.
    const AutonomyProfile& profile = GetAutonomyProfile();
    connect(m_pBack, &QPushButton::clicked, this, [this, &profile] { GoToStep(std::max(profile.nStep - 1, 0)); });
    connect(m_pNext, &QPushButton::clicked, this,
            [this, &profile] { GoToStep(std::min(profile.nStep + 1, int(kStepFinish))); });
    // activated is sent only for a choice by the user. The setCurrentIndex in Update therefore
    // does not lead back into GoToStep.
    connect(m_pSteps, &QComboBox::activated, this, [this](int nIndex) { GoToStep(nIndex); });
    connect(m_pOk, &QPushButton::clicked, this, &QWidget::close);
    connect(pCancel, &QPushButton::clicked, this, &QWidget::close);
}

WizardWindow::~WizardWindow()
{
    // The dialogs hold the profile's events and disable this window.
    DiscardEventOptionsDialog();
    CloseAutonomyOptionsDialog();
    // Last, once neither dialog is working on the lists any more.
    DeleteAutonomyEvents();
}

QPushButton* WizardWindow::AddButton(QHBoxLayout* pRow, const char* text, int nId)
{
    auto* pButton = new QPushButton(platform::ShownText(text), this);
    pButton->setObjectName(QString::number(nId));
    pRow->addWidget(pButton);
    return pButton;
}

QWidget* WizardWindow::MakeWelcomePage()
{
    auto* pPage = new QWidget(m_pPages);
    pPage->setObjectName("514");
    auto* pLayout = new QVBoxLayout(pPage);
    pLayout->addWidget(new QLabel("Welcome to the Autonomy Profile Wizard.", pPage));
    pLayout->addWidget(new QLabel("Please select an option:", pPage));
    auto* pCreate = new QPushButton("Create a new autonomy profile", pPage);
    // This name and the one below are also those of Next and Back, so a search by name should
    // start from this page, not from the window.
    pCreate->setObjectName("1523");
    auto* pEdit = new QPushButton("Edit an existing autonomy profile", pPage);
    pEdit->setObjectName("1402");
    pLayout->addWidget(pCreate, 0, Qt::AlignLeft);
    pLayout->addWidget(pEdit, 0, Qt::AlignLeft);
    pLayout->addStretch();
    connect(pCreate, &QPushButton::clicked, this, [this] {
        // The reset also clears the adaptive flags, so the Coverage step then shows its level
        // page. The level pages were built earlier and keep their own thumbs, so each must be told
        // to show the default level again.
        ResetAutonomyProfile();
        for (CAutonomyLevelPage* pPage : m_taskPages)
            pPage->ShowStoredLevel();
        GoToStep(kStepCoverage);
    });
    connect(pEdit, &QPushButton::clicked, this, [this] { GoToStep(kStepCoverage); });
    return pPage;
}

void WizardWindow::GoToStep(int nStep)
{
    GetAutonomyProfile().nStep = nStep;
    Update();
}

// Expects a step from 0 to 6. The adaptive test comes first because it replaces a task's usual
// page; it is false for Start and Finish, so the last branch is left with steps 1 to 5 and pages 0
// to 4.
void WizardWindow::Update()
{
    const int nStep = GetAutonomyProfile().nStep;
    const bool bAdaptive = IsCurrentTaskAdaptive();
    if (bAdaptive)
        m_pPages->setCurrentWidget(m_pAdaptive);
    else if (nStep == kStepStart)
        m_pPages->setCurrentWidget(m_pWelcome);
    else if (nStep == kStepFinish)
        m_pPages->setCurrentWidget(m_pSummary);
    else
        m_pPages->setCurrentWidget(m_taskPages[size_t(nStep - 1)]);
    m_pBanner->update();
    if (bAdaptive) {
        m_pAdaptive->GetGraph()->update();
        m_pAdaptive->ShowLevel(nStep, GetTaskLevel(nStep));
    }
    m_pBack->setEnabled(nStep > kStepStart);
    m_pNext->setEnabled(nStep < kStepFinish);
    m_pOk->setEnabled(nStep == kStepFinish);
    m_pSteps->setCurrentIndex(nStep);
}

} // namespace

void CreateAutonomyWizard(HWND hParent)
{
    if (s_pWizard)
        return;
    // Set separately because ResetAutonomyProfile keeps the step; otherwise the wizard would open
    // at the step where it was last closed. Both come before the window is built, as its pages
    // read the profile.
    GetAutonomyProfile().nStep = kStepStart;
    ResetAutonomyProfile();
    QWidget* pParent = platform::WidgetFromHandle(hParent);
    s_pWizard = new WizardWindow(pParent);
    s_pWizard->adjustSize();
    if (pParent) {
        // Taken after adjustSize so that the final size is centred: a 600 by 400 frame over a
        // parent centred at (800, 500) goes to (500, 300).
        const QRect frame = s_pWizard->frameGeometry();
        platform::PlaceFrameTopLeft(s_pWizard,
                                    pParent->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    s_pWizard->Update();
    s_pWizard->show();
}

void UpdateAutonomyWizard()
{
    if (s_pWizard)
        s_pWizard->Update();
}

HWND GetAutonomyWizard() { return s_pWizard ? platform::HandleFromWidget(s_pWizard) : nullptr; }

// The null test matters when the wizard goes first: an option dialog closed from its destructor
// may be destroyed later and still calls this.
void EnableAutonomyWizard(bool bEnable)
{
    if (s_pWizard)
        s_pWizard->setEnabled(bEnable);
}
