#include "view/Crosshairs.h"

CCrosshairs::CCrosshairs(float fSize, D3DCOLOR color) : CGameObject(color), m_fSize(fSize), m_Color(color) {}

CCrosshairs::~CCrosshairs() = default;
