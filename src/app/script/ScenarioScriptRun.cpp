// Playing the scenario's script: the events' time windows, launching and
// placing what each event starts, and the edits the script window makes.
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "app/script/ScriptWindow.h"
#include "mission/Mission.h"
#include "platform/win/FramePlace.h"
#include "platform/win/Window.h"
#include "routing/ConvoyManifest.h"
#include "routing/DijkstraNetwork.h"
#include "routing/PathFollower.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"

#include <QApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A threat cloud's event lasts five minutes.
constexpr float kThreatCloudSeconds = 300.0f;
// Stands in g_ptRemembered.x for no remembered place; only x is tested, so y means nothing then.
constexpr int kNoPosition = 0x7FFFFFFF;

// Set by OpenScriptWindow and cleared by OnScriptWindowDestroyed, which the window's destructor
// calls, so non-null means the window exists however it gets closed.
CScriptWindow* g_pScriptWindow = nullptr;
// Where the window was closed, kept while the program runs.
POINT g_ptRemembered{kNoPosition, 0};

bool ByStartTime(const SCRIPTEVENT& a, const SCRIPTEVENT& b) { return a.fStartTime < b.fStartTime; }

} // namespace

// 0 without a scenario or with an empty script, 1 with events but no window, 2 with the window
// open. The event count is tested first, so an empty script gives 0 even while its window is open.
int CScenario::GetScriptState()
{
    if (!s_pScenario || s_pScenario->m_nEvents == 0)
        return 0;
    return g_pScriptWindow ? 2 : 1;
}

// Clears the events' pointers to an object that is going away, so that no later update moves it or
// deletes it a second time.
void CScenario::ForgetObject(CGameObject* pObject)
{
    if (!s_pScenario || !pObject)
        return;
    for (int i = 0; i < s_pScenario->m_nEvents; ++i)
        if (s_pScenario->m_pEvents[i].pLaunched == pObject)
            s_pScenario->m_pEvents[i].pLaunched = nullptr;
}

void CScenario::FrameMove()
{
    // Closing the window leaves m_bRunning as it was, so the window is tested too; otherwise the
    // script would play on without it and launch its objects again.
    if (s_pScenario && g_pScriptWindow && s_pScenario->m_bRunning)
        s_pScenario->AdvanceScript();
}

CScriptWindow* CScenario::GetScriptWindow() { return g_pScriptWindow; }
float CScenario::GetScriptTime() { return s_pScenario ? s_pScenario->m_fScriptTime : 0.0f; }
float CScenario::GetScriptLength() { return s_pScenario ? s_pScenario->m_fScriptLength : 0.0f; }
bool CScenario::IsScriptRunning() { return s_pScenario && s_pScenario->m_bRunning; }
bool CScenario::IsScriptExpanded() { return s_pScenario && s_pScenario->m_bExpanded; }

// Works out each event's end and the script's length, which is the latest end found. A convoy
// lasts distance divided by speed: 3000 units at speed 10 from second 60 ends at 360. An event
// whose mission or manifest is not found keeps the end it had and does not lengthen the script.
// Call it after any change to the events or their times.
void CScenario::ComputeScriptTimes()
{
    // Never below one second, because the window divides by the length to place the thumb.
    float fLength = 1.0f;
    for (int i = 0; i < m_nEvents; ++i) {
        SCRIPTEVENT& event = m_pEvents[i];
        SayIfLaunchesNothing(event);
        if (event.nKind == SCRIPTEVENT::kLaunchMission) {
            if (CMission* pMission = CMission::FindByPath(event.pszName)) {
                event.fEndTime = event.fStartTime + pMission->GetDuration();
                fLength = std::max(fLength, event.fEndTime);
            }
        } else if (event.nKind == SCRIPTEVENT::kThreatCloud) {
            event.fEndTime = event.fStartTime + kThreatCloudSeconds;
            fLength = std::max(fLength, event.fEndTime);
        } else if (event.nKind == SCRIPTEVENT::kLaunchConvoy) {
            CConvoyManifest* pManifest = CConvoyManifest::FindByName(event.pszName);
            // A manifest without a speed would make the event endless: it
            // counts as not found.
            if (!pManifest || !(pManifest->GetSpeed() > 0))
                continue;
            float fDistance = event.GetLegsLength();
            // A convoy without legs drives a mission's path, so the distance comes from the
            // mission instead.
            if (event.nLegs == 0) {
                CMission* pMission = CMission::FindByPath(event.pszMissionName);
                fDistance = pMission ? pMission->GetLength() : 0.0f;
            }
            event.fEndTime = event.fStartTime + fDistance / pManifest->GetSpeed();
            fLength = std::max(fLength, event.fEndTime);
        }
    }
    m_fScriptLength = fLength;
    // An edit may have shortened the script to less than the time already reached.
    m_fScriptTime = std::min(m_fScriptTime, m_fScriptLength);
    // Applies the new time windows at once, so an edit shows in the scene even while the script is
    // paused.
    UpdateScriptObjects();
    RefreshScriptWindow();
}

void CScenario::SayIfLaunchesNothing(SCRIPTEVENT& event) const
{
    if (event.bSaidLaunchesNothing)
        return;
    const std::string why = WhyScriptEventLaunchesNothing(event);
    if (why.empty())
        return;
    // Once: the script tries again at every update, silently.
    event.bSaidLaunchesNothing = true;
    LogPrint(("ERROR: " + std::string(m_pszPath ? m_pszPath : "") + ": script event " + DescribeScriptEvent(event) +
              ": " + why + "; it launches nothing")
                 .c_str());
}

// Compares each event's window with the current time instead of watching for its start to pass, so
// it works for playing, for jumps and for scrubbing backwards. With an event from 60 to 360, time
// 400 deletes its object; going back to 100 launches a new one and places it 40 seconds in.
void CScenario::UpdateScriptObjects()
{
    const float t = m_fScriptTime;
    for (int i = 0; i < m_nEvents; ++i) {
        SCRIPTEVENT& event = m_pEvents[i];
        // Both ends count as inside, so an object is still there at exactly its end time.
        const bool inside = event.fStartTime <= t && t <= event.fEndTime;
        if (!inside && event.pLaunched)
            CGameObject::DeleteIfAlive(std::exchange(event.pLaunched, nullptr));
        else if (inside && !event.pLaunched)
            LaunchEvent(event);
        // The object may delete itself here; its destructor forgets it.
        if (event.pLaunched)
            event.pLaunched->SetTimeOffset(t - event.fStartTime);
    }
}

// Leaves pLaunched null when the mission, manifest or crossing is not found; UpdateScriptObjects
// then tries again at its next call while the event's window lasts.
void CScenario::LaunchEvent(SCRIPTEVENT& event)
{
    if (event.nKind == SCRIPTEVENT::kLaunchMission) {
        if (CMission* pMission = CMission::FindByPath(event.pszName))
            event.pLaunched = new CFlight(pMission);
    } else if (event.nKind == SCRIPTEVENT::kThreatCloud) {
        const D3DXVECTOR2 point(event.afCoords[0], event.afCoords[1]);
        int index = -1;
        CStreet* pStreet = CStreet::FindNearestIntersection(&point, &index);
        if (pStreet && index >= 0)
            event.pLaunched = new CDijkstraNetwork(pStreet, index, event.fSpeed);
    } else if (event.nKind == SCRIPTEVENT::kLaunchConvoy) {
        LaunchConvoy(event);
    }
}

// The number of legs decides the kind of convoy: none means it follows a mission, otherwise a
// street route is built from the stored legs.
void CScenario::LaunchConvoy(SCRIPTEVENT& event)
{
    CConvoyManifest* pManifest = CConvoyManifest::FindByName(event.pszName);
    if (!pManifest)
        return;
    if (event.nLegs == 0) {
        if (CMission* pMission = CMission::FindByPath(event.pszMissionName))
            event.pLaunched = pManifest->Launch(pMission);
        return;
    }
    if (event.bUnroutable)
        return;
    std::vector<D3DXVECTOR2> points;
    // Two points for each leg, its start and its end, so leg i lies at 2i and 2i+1. BuildRoute is
    // given the number of legs, not of points.
    for (int i = 0; i < event.nLegs; ++i) {
        points.emplace_back(event.pLegs[i].fStartX, event.pLegs[i].fStartY);
        points.emplace_back(event.pLegs[i].fEndX, event.pLegs[i].fEndY);
    }
    std::vector<PATHSEGMENT> route;
    if (!PATHSEGMENT::BuildRoute(points.data(), event.nLegs, &route)) {
        // Stored legs that no longer lie on the streets: said once, not at
        // every frame, and the rest of the script plays on.
        event.bUnroutable = true;
        std::string line = "ERROR: Scripted convoy \"" + std::string(event.pszName) + "\" leaves the streets";
        LogPrint(line.c_str());
        return;
    }
    auto* pFollower = new CPathFollower(route.data(), int(route.size()), pManifest->GetSpeed(), "Scripted convoy");
    // From here the event owns the follower and deletes it when its window ends.
    event.pLaunched = pFollower;
    pManifest->PopulatePath(pFollower);
}

// Moves the script on by one frame. The objects are updated every frame, the window's time only
// about once a second, and once more at the end so that it shows where the script stopped.
void CScenario::AdvanceScript()
{
    m_fScriptTime += CGameObject::GetElapsedTime();
    UpdateScriptObjects();
    if (m_fScriptTime >= m_fScriptLength) {
        m_bRunning = false;
        if (g_pScriptWindow)
            g_pScriptWindow->SetRunning(false);
        RefreshScriptWindow();
    } else if (CGameObject::GetTime() >= m_fNextRefresh) {
        RefreshScriptWindow();
        m_fNextRefresh = CGameObject::GetTime() + 1.0f;
    }
}

void CScenario::RefreshScriptWindow()
{
    if (g_pScriptWindow)
        g_pScriptWindow->ShowTime(m_fScriptTime, m_fScriptLength);
}

// Clears away the flights, threat clouds and path followers already in the scene and turns off the
// ellipsoid displays, so that the script starts without them.
void CScenario::ResetSceneForScript()
{
    CFlight::CloseFlightManager();
    CFlight::DeleteAll();
    CDijkstraNetwork::DeleteAllThreatClouds();
    CDroneAircraft::SetShowAircraftEllipsoids(0);
    CDroneAircraft::SetShowVirtualLeaderEllipsoids(0);
    CPathFollower::DeleteAll();
}

// Opens the window and plays the script from the start. Does nothing when the window is already
// open, when there are no events, or when there is no main window or widget application to carry
// it.
void CScenario::OpenScriptWindow()
{
    if (!s_pScenario || s_pScenario->m_nEvents == 0 || g_pScriptWindow)
        return;
    QWidget* pOwner = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    if (!pOwner || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    CScenario& s = *s_pScenario;
    // Must come before the times are computed: that already launches the events starting at 0, and
    // a later reset would delete them again.
    ResetSceneForScript();
    // Made before ComputeScriptTimes, whose refresh then reaches the new window.
    g_pScriptWindow = new CScriptWindow(pOwner);
    s.m_fScriptTime = 0;
    // Gives convoys that could not be routed another try each time the window opens.
    for (int i = 0; i < s.m_nEvents; ++i)
        s.m_pEvents[i].bUnroutable = false;
    s.ComputeScriptTimes();
    s.m_bRunning = true;
    s.m_fNextRefresh = CGameObject::GetTime() + 1.0f;
    g_pScriptWindow->SetRunning(true);
    g_pScriptWindow->FillList(0);
    g_pScriptWindow->SetExpanded(s.m_bExpanded);
    // Placed by its frame before it shows, where the window manager keeps
    // it; the remembered place is its frame's corner.
    if (g_ptRemembered.x != kNoPosition) {
        platform::PlaceFrameTopLeft(g_pScriptWindow, QPoint(g_ptRemembered.x, g_ptRemembered.y));
    } else {
        // With no remembered place the window goes to the lower left of the main window's client
        // area. Collapsed it is 100 pixels high, so a client bottom at 800 puts its top at 700.
        RECT client{};
        platform::GetClientScreenRect(CGameObject::GetMainWindow(), &client);
        platform::PlaceFrameTopLeft(g_pScriptWindow, QPoint(client.left, client.bottom - g_pScriptWindow->height()));
    }
    platform::KeepOnScreen(g_pScriptWindow);
    g_pScriptWindow->show();
}

// The destructor's call to OnScriptWindowDestroyed resets the pointer, so a second call deletes
// null, which does nothing.
void CScenario::CloseScriptWindow() { delete g_pScriptWindow; }

void CScenario::ForgetScriptWindowPlace() { g_ptRemembered = POINT{kNoPosition, 0}; }

// Called from the window's destructor. The pointer is dropped first, so that nothing below can
// reach the half-destroyed window; the place is kept even without a scenario. Then what the script
// launched is removed from the scene.
void CScenario::OnScriptWindowDestroyed(const POINT& topLeft)
{
    g_pScriptWindow = nullptr;
    g_ptRemembered = topLeft;
    if (!s_pScenario)
        return;
    for (int i = 0; i < s_pScenario->m_nEvents; ++i)
        CGameObject::DeleteIfAlive(std::exchange(s_pScenario->m_pEvents[i].pLaunched, nullptr));
}

void CScenario::ToggleScriptRunning()
{
    if (!s_pScenario)
        return;
    CScenario& s = *s_pScenario;
    // A script standing at its end cannot be started; it has to be scrubbed back first.
    s.m_bRunning = !s.m_bRunning && s.m_fScriptTime < s.m_fScriptLength;
    if (g_pScriptWindow)
        g_pScriptWindow->SetRunning(s.m_bRunning);
}

// Pauses only: the script time and the launched objects stay as they are. The window calls it
// before editing an event, so the time does not run on behind the dialog.
void CScenario::StopScript()
{
    if (!s_pScenario)
        return;
    s_pScenario->m_bRunning = false;
    if (g_pScriptWindow)
        g_pScriptWindow->SetRunning(false);
}

// Takes the thumb's position as a fraction of the script's length: a quarter of the range in a 400
// second script is second 100. A running script keeps running from there.
void CScenario::ScrubToTrackbar(int nPosition)
{
    if (!s_pScenario)
        return;
    CScenario& s = *s_pScenario;
    s.m_fScriptTime = float(nPosition) / CScriptWindow::kTrackbarRange * s.m_fScriptLength;
    s.UpdateScriptObjects();
    s.RefreshScriptWindow();
}

// The seconds arrows range from -1 to 60, so that a step past either end arrives here and carries
// into the minutes. Down from 2:00 comes in as 2 and -1 and gives 1:59; up from 2:59 comes in as 2
// and 60 and gives 3:00.
void CScenario::ScrubToMinutes(int nMinutes, int nSeconds)
{
    if (!s_pScenario)
        return;
    if (nSeconds < 0) {
        --nMinutes;
        nSeconds = 59;
    } else if (nSeconds > 59) {
        ++nMinutes;
        nSeconds = 0;
    }
    CScenario& s = *s_pScenario;
    // Down from 0:00 makes -1 minute and 59 seconds, which is -1 second and is held at 0.
    s.m_fScriptTime = std::clamp(float(nMinutes * 60 + nSeconds), 0.0f, s.m_fScriptLength);
    s.UpdateScriptObjects();
    s.RefreshScriptWindow();
}

void CScenario::ToggleScriptExpanded()
{
    if (!s_pScenario)
        return;
    s_pScenario->m_bExpanded = !s_pScenario->m_bExpanded;
    if (g_pScriptWindow)
        g_pScriptWindow->SetExpanded(s_pScenario->m_bExpanded);
}

// Inserting, deleting and sorting change an event's index but not its serial, so the window refers
// to events by serial. Serial 0, the window's value for no selection, matches no event and gives
// -1.
int CScenario::FindEventBySerial(int nSerial)
{
    for (int i = 0; s_pScenario && i < s_pScenario->m_nEvents; ++i)
        if (s_pScenario->m_pEvents[i].nSerial == nSerial)
            return i;
    return -1;
}

// Rebuilds the array one longer, with the new event after those that start earlier or at the same
// time: with starts 0, 60, 60 and 120, a new 60 lands at index 3. The array must already be in
// order of start time.
void CScenario::InsertScriptEvent(SCRIPTEVENT&& event)
{
    auto* pEvents = new SCRIPTEVENT[size_t(m_nEvents) + 1];
    int n = 0, i = 0;
    for (; i < m_nEvents && m_pEvents[i].fStartTime <= event.fStartTime; ++i)
        pEvents[n++] = std::move(m_pEvents[i]);
    const int nSerial = event.nSerial;
    pEvents[n++] = std::move(event);
    for (; i < m_nEvents; ++i)
        pEvents[n++] = std::move(m_pEvents[i]);
    // The old elements were moved from and own nothing any more, so launched objects survive this.
    delete[] m_pEvents;
    m_pEvents = pEvents;
    m_nEvents = n;
    if (g_pScriptWindow)
        g_pScriptWindow->FillList(nSerial);
    ComputeScriptTimes();
    m_bChanged = true;
}

// An unknown serial changes nothing. Removing the last event leaves a null array and a count of 0.
void CScenario::DeleteScriptEvent(int nSerial)
{
    const int index = FindEventBySerial(nSerial);
    if (index < 0)
        return;
    CScenario& s = *s_pScenario;
    SCRIPTEVENT* pEvents = s.m_nEvents > 1 ? new SCRIPTEVENT[size_t(s.m_nEvents) - 1] : nullptr;
    for (int i = 0, n = 0; i < s.m_nEvents; ++i)
        if (i != index)
            pEvents[n++] = std::move(s.m_pEvents[i]);
    // The removed event, left alone in the old array, takes its launched
    // object with it.
    delete[] s.m_pEvents;
    s.m_pEvents = pEvents;
    --s.m_nEvents;
    if (g_pScriptWindow)
        g_pScriptWindow->FillList(0);
    s.ComputeScriptTimes();
    s.m_bChanged = true;
}

// Shifts the event without changing its duration. ComputeScriptTimes sets the end anew where it
// can; the shifted end matters for an event whose mission or manifest is not found.
void CScenario::MoveScriptEvent(int nSerial, float fStartTime)
{
    const int index = FindEventBySerial(nSerial);
    if (index < 0)
        return;
    CScenario& s = *s_pScenario;
    SCRIPTEVENT& event = s.m_pEvents[index];
    const float fDuration = event.fEndTime - event.fStartTime;
    event.fStartTime = fStartTime;
    event.fEndTime = fStartTime + fDuration;
    // Events with equal starts keep their order. Afterwards index and the event reference may mean
    // another event, so the list is selected by serial.
    std::stable_sort(s.m_pEvents, s.m_pEvents + s.m_nEvents, ByStartTime);
    s.ComputeScriptTimes();
    if (g_pScriptWindow)
        g_pScriptWindow->FillList(nSerial);
    s.m_bChanged = true;
}

// The event starts at the current script time, so the update made while inserting it launches it
// straight away.
void CScenario::AddLaunchMissionEvent(CMission* pMission)
{
    if (!s_pScenario || !pMission)
        return;
    SCRIPTEVENT event;
    event.nKind = SCRIPTEVENT::kLaunchMission;
    event.fStartTime = s_pScenario->m_fScriptTime;
    event.fEndTime = event.fStartTime + pMission->GetDuration();
    event.SetName(pMission->GetPath());
    s_pScenario->InsertScriptEvent(std::move(event));
}

// Sets no end time; ComputeScriptTimes derives it from the mission's length and the manifest's
// speed.
void CScenario::AddLaunchConvoyMissionEvent(CConvoyManifest* pManifest, CMission* pMission)
{
    if (!s_pScenario || !pManifest || !pMission)
        return;
    SCRIPTEVENT event;
    event.nKind = SCRIPTEVENT::kLaunchConvoy;
    event.fStartTime = s_pScenario->m_fScriptTime;
    event.SetName(pManifest->GetName());
    event.SetMissionName(pMission->GetPath());
    s_pScenario->InsertScriptEvent(std::move(event));
}

// Keeps only the segments' end points, from which LaunchConvoy builds the route again at each
// launch. The event owns the leg array.
void CScenario::AddLaunchConvoyPathEvent(CConvoyManifest* pManifest, int nCount, const PATHSEGMENT* pSegments)
{
    if (!s_pScenario || !pManifest || nCount <= 0 || !pSegments)
        return;
    SCRIPTEVENT event;
    event.nKind = SCRIPTEVENT::kLaunchConvoy;
    event.fStartTime = s_pScenario->m_fScriptTime;
    event.SetName(pManifest->GetName());
    event.nLegs = nCount;
    event.pLegs = new SCRIPTSEGMENT[size_t(nCount)];
    for (int i = 0; i < nCount; ++i) {
        D3DXVECTOR2 start, end;
        pSegments[i].GetEndPoints(&start, &end);
        event.pLegs[i] = {start.x, start.y, end.x, end.y};
    }
    if (pManifest->GetSpeed() > 0)
        event.fEndTime = event.fStartTime + event.GetLegsLength() / pManifest->GetSpeed();
    s_pScenario->InsertScriptEvent(std::move(event));
}

// Stores the crossing as a map point, not as street and index; LaunchEvent looks up the nearest
// intersection to it again.
void CScenario::AddThreatCloudEvent(CStreet* pStreet, int nIndex, float fSpeed)
{
    if (!s_pScenario || !pStreet)
        return;
    SCRIPTEVENT event;
    event.nKind = SCRIPTEVENT::kThreatCloud;
    event.fStartTime = s_pScenario->m_fScriptTime;
    event.fEndTime = event.fStartTime + kThreatCloudSeconds;
    const D3DXVECTOR2 point = pStreet->GetIntersectionPoint(nIndex);
    event.afCoords[0] = point.x;
    event.afCoords[1] = point.y;
    event.afCoords[2] = 0;
    event.fSpeed = fSpeed;
    s_pScenario->InsertScriptEvent(std::move(event));
}
