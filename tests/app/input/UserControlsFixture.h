// A CUserControls in a temporary working folder (where it reads and writes
// "UserControls.xml"), with every key up, the cursor at the origin and an
// empty log; each poll is a new frame.
#pragma once

#include "app/input/UserControls.h"
#include "platform/input/Cursor.h"
#include "platform/input/KeyState.h"
#include "platform/win/WindowMessages.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

class UserControlsFixture : public testing::Test {
protected:
    // The bits of the 20 non-analogue actions.
    static constexpr INPUTFLAGS kActionBits = 0xFFFFF;

    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        testsupport::StartEmptyLog();
        platform::input::ReleaseAllKeys();
        SetCursorPos(0, 0);
    }
    void TearDown() override
    {
        delete CUserControls::GetUserControls();
        CGameObject::DeleteAll();
        platform::input::ReleaseAllKeys();
        std::filesystem::current_path(m_previousFolder);
    }

    CUserControls* Make(float fAttack = 1.0f, float fDecay = 0.5f)
    {
        m_pControls = CUserControls::Create(nullptr);
        // The last mouse message's buttons outlive the object.
        CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, 0, 0);
        m_pControls->GetSettings()->m_fEnvelopeAttackTime = fAttack;
        m_pControls->GetSettings()->m_fEnvelopeDecayTime = fDecay;
        return m_pControls;
    }
    INPUTFLAGS NextPoll(float fElapsed = 0.25f)
    {
        CGameObject::IncrementFrameCount();
        return m_pControls->Poll(m_fAxes, fElapsed);
    }
    static void Hold(std::initializer_list<UINT> keys)
    {
        platform::input::ReleaseAllKeys();
        for (UINT vk : keys)
            platform::input::SetKeyDown(vk, true);
    }

    testsupport::TempFolder m_folder;
    std::filesystem::path m_previousFolder;
    CUserControls* m_pControls = nullptr;
    float m_fAxes[kInputAxisCount] = {};
};
