// Cameras. So far only what the rest of the program asks of them: which
// camera is being rendered and its view mode (1 is the low-resolution mode,
// which draws without fog).
#pragma once

class CCamera {
public:
    CCamera();
    ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // The camera whose view is being drawn; the last one made current.
    static CCamera* GetCurrentCamera() { return s_pCurrentCamera; }
    void MakeCurrent() { s_pCurrentCamera = this; }

    int GetViewMode() const { return m_nViewMode; }
    void SetViewMode(int nMode) { m_nViewMode = nMode; }

private:
    int m_nViewMode = 0;

    static CCamera* s_pCurrentCamera;
};
