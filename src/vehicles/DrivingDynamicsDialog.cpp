#include "vehicles/DrivingDynamicsDialog.h"

#include "platform/win/Window.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kDialogId = 299;
constexpr int kClose = 1; // IDOK

} // namespace

CDrivingDynamicsDialog::CDrivingDynamicsDialog(HWND hParent, DRIVINGDYNAMICS* pDynamics, CMesh* pMesh)
    : m_pDynamics(pDynamics), m_pMesh(pMesh)
{
    m_pWindow = new QWidget(platform::WidgetFromHandle(hParent), Qt::Tool);
    m_pWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_pWindow->setWindowTitle("Driving Dynamics");
    m_pWindow->setObjectName(QString::number(kDialogId));
    auto* layout = new QVBoxLayout(m_pWindow);
    auto* close = new QPushButton("Close", m_pWindow);
    close->setObjectName(QString::number(kClose));
    layout->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, m_pWindow, &QWidget::close);
    QObject::connect(m_pWindow, &QObject::destroyed, [this] { delete this; });
    m_pWindow->show();
}

HWND CDrivingDynamicsDialog::GetWindow() const { return platform::HandleFromWidget(m_pWindow); }
