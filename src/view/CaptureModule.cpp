#include "view/CaptureModule.h"

int CCaptureModule::s_nState = CCaptureModule::kIdle;
int CCaptureModule::s_nCapturedFrames = 0;

void CCaptureModule::ProcessFrame()
{
    if (s_nState == kWindowVideo || s_nState == kDesktopVideo)
        ++s_nCapturedFrames;
    else if (s_nState == kSnapshotPending)
        s_nState = kIdle;
}

void CCaptureModule::Shutdown()
{
    s_nState = kIdle;
    s_nCapturedFrames = 0;
}
