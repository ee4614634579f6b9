// Undo and redo of the editor's edits, the commit of the buffer to the
// elevation file, and the rubber-stamp data from a bitmap or the buffer.
#include "editors/TerrainEditor.h"

#include "editors/TerrainEditorWindow.h"
#include "editors/TerrainUndoRecord.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// Undo keeps a margin round what a tool says it changes: the tools also
// write the samples on the rectangle's edge.
constexpr int kUndoMargin = 5;
constexpr int kBitmapHeaderSize = 26;

std::size_t SampleCount(const RECT& r) { return std::size_t(r.right - r.left) * std::size_t(r.bottom - r.top); }

void RebuildTerrain()
{
    CTerrain::InvalidateAllTiles();
    CTerrain::UpdateViewFootprint(nullptr);
}

// The width and height a Windows bitmap file's header declares, when the
// file is one.
bool ReadBitmapSize(const std::string& bytes, int* pnWidth, int* pnHeight)
{
    if (bytes.size() < std::size_t(kBitmapHeaderSize) || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    std::int32_t size[2];
    std::memcpy(size, bytes.data() + 18, sizeof size);
    *pnWidth = size[0];
    *pnHeight = size[1] < 0 ? -size[1] : size[1];
    return true;
}

} // namespace

bool CTerrainEditor::SaveUndoData(RECT rect)
{
    const RECT& v = m_rcView;
    // Only the view's samples change; an edit that misses them saves nothing.
    // One of no size inside the view (a Range of 0) still saves its margin.
    rect = {std::max(rect.left, v.left), std::max(rect.top, v.top), std::min(rect.right, v.right),
            std::min(rect.bottom, v.bottom)};
    if (rect.right >= rect.left && rect.bottom >= rect.top)
        rect = {std::max(rect.left - kUndoMargin, v.left), std::max(rect.top - kUndoMargin, v.top),
                std::min(rect.right + kUndoMargin, v.right), std::min(rect.bottom + kUndoMargin, v.bottom)};
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) {
        MessageBox(m_hWnd, "Undo area is empty", "CTerrainEditor::SaveUndoData()", MB_OK | MB_ICONWARNING);
        return false;
    }
    auto* record = new CTerrainUndoRecord;
    record->m_rect = rect;
    record->m_pHeights.resize(SampleCount(rect));
    // The file still holds the heights from before the edit.
    CTerrain::ReadHeightRectangle(&rect, record->m_pHeights.data());
    record->m_rcView = m_rcView;
    D3DXMatrixIdentity(&record->m_matCamera);
    if (CCamera* camera = CCamera::GetMainCamera())
        record->m_matCamera = *camera->GetWorldMatrix();
    if (m_nUndoCount == kUndoDepth) {
        delete m_pUndo[0];
        std::move(m_pUndo + 1, m_pUndo + kUndoDepth, m_pUndo);
        m_nUndoCount = kUndoDepth - 1;
    }
    m_pUndo[m_nUndoCount++] = record;
    ClearRedo();
    UpdateToolbarState();
    return true;
}

void CTerrainEditor::ClearRedo()
{
    for (int i = 0; i < m_nRedoCount; ++i)
        delete m_pRedo[i];
    std::fill(m_pRedo, m_pRedo + kUndoDepth, nullptr);
    m_nRedoCount = 0;
}

CTerrainUndoRecord* CTerrainEditor::ReadRecordOf(const CTerrainUndoRecord& like) const
{
    auto* record = new CTerrainUndoRecord;
    record->m_rect = like.m_rect;
    record->m_pHeights.resize(SampleCount(like.m_rect));
    CTerrain::ReadHeightRectangle(&record->m_rect, record->m_pHeights.data());
    record->m_rcView = like.m_rcView;
    record->m_matCamera = like.m_matCamera;
    return record;
}

bool CTerrainEditor::ExchangeRecord(CTerrainUndoRecord** pFrom, int* pnFrom, CTerrainUndoRecord** pTo, int* pnTo)
{
    if (*pnFrom == 0)
        return false;
    CTerrainUndoRecord* taken = pFrom[*pnFrom - 1];
    CTerrainUndoRecord* current = ReadRecordOf(*taken);
    // A record whose heights did not reach the file stays where it was, so
    // the step can be tried again; the file is as it was before.
    if (!CTerrain::WriteHeightRectangle(&taken->m_rect, taken->m_pHeights.data())) {
        delete current;
        MessageBox(m_hWnd, "Failed to write the height field", "CTerrainEditor::ApplyUndoRecord()",
                   MB_OK | MB_ICONERROR);
        return false;
    }
    pFrom[--*pnFrom] = nullptr;
    pTo[(*pnTo)++] = current;
    ApplyUndoRecord(*taken);
    delete taken;
    return true;
}

void CTerrainEditor::Undo() { ExchangeRecord(m_pUndo, &m_nUndoCount, m_pRedo, &m_nRedoCount); }

void CTerrainEditor::Redo() { ExchangeRecord(m_pRedo, &m_nRedoCount, m_pUndo, &m_nUndoCount); }

void CTerrainEditor::ApplyUndoRecord(const CTerrainUndoRecord& record)
{
    RebuildTerrain();
    m_rcView = record.m_rcView;
    ResizeHeightBuffer();
    if (CCamera* camera = CCamera::GetMainCamera())
        camera->SetMatrix(&record.m_matCamera);
    UpdateToolbarState();
}

bool CTerrainEditor::CommitHeightField()
{
    RefreshHeightImage();
    if (!CTerrain::WriteHeightRectangle(&m_rcView, m_pHeights.data())) {
        // The edit did not reach the file, so it is not shown as done: the
        // stroke stops and buffer and image show the file's heights again.
        ++m_nFailedCommits;
        SetSprayActive(false);
        SetBrushActive(false);
        CTerrain::ReadHeightRectangle(&m_rcView, m_pHeights.data());
        RefreshHeightImage();
        MessageBox(m_hWnd, "Failed to write the height field", "CTerrainEditor::CommitHeightField()",
                   MB_OK | MB_ICONERROR);
        return false;
    }
    RebuildTerrain();
    return true;
}

void CTerrainEditor::OpenBitmap()
{
    char file[MAX_PATH] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = "Bitmap image (*.bmp)\0*.bmp\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Open Height-field bitmap";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileName(&ofn))
        return;
    const char* caption = "CTerrainEditor::OpenBitmap()";
    const std::string path = platform::fs::ToNativePath(file);
    std::string bytes;
    std::string reason;
    bool bRead = false;
    {
        // The box says why, once.
        platform::fs::CallerSaysRefusals callerSays;
        bRead = platform::fs::ReadNativeFile(path, &bytes, platform::fs::FileKind::kPicture, &reason);
    }
    if (!bRead) {
        const std::string text = "Failed to open bitmap\n\n" + path + ": " + reason;
        MessageBox(m_hWnd, text.c_str(), caption, MB_OK | MB_ICONWARNING);
        return;
    }
    int width = 0, height = 0;
    if (ReadBitmapSize(bytes, &width, &height) && (width <= 0 || height <= 0)) {
        MessageBox(m_hWnd, "Inconsistent bitmap dimensions", caption, MB_OK | MB_ICONWARNING);
        return;
    }
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "BMP");
    if (image.isNull()) {
        MessageBox(m_hWnd, "Failed to open bitmap", caption, MB_OK | MB_ICONWARNING);
        return;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    m_nStampWidth = image.width();
    m_nStampHeight = image.height();
    m_pStampData.assign(std::size_t(m_nStampWidth) * std::size_t(m_nStampHeight), 0);
    for (int j = 0; j < m_nStampHeight; ++j) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(j));
        // Red carries the high part of a height 0..8191, green its low five bits.
        for (int i = 0; i < m_nStampWidth; ++i)
            m_pStampData[std::size_t(m_nStampWidth * j + i)] = std::int16_t(qRed(row[i]) * 32 + qGreen(row[i]) / 8);
    }
}

void CTerrainEditor::GrabRubberStamp()
{
    RECT r;
    if (!GetToolRectangle(&r, nullptr, nullptr))
        return;
    // Only what the buffer holds can be taken.
    r = {std::max(r.left, m_rcView.left), std::max(r.top, m_rcView.top), std::min(r.right, m_rcView.right),
         std::min(r.bottom, m_rcView.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const int width = m_rcView.right - m_rcView.left;
    std::vector<std::int16_t> stamp;
    stamp.reserve(SampleCount(r));
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            stamp.push_back(m_pHeights[std::size_t((y - m_rcView.top) * width + (x - m_rcView.left))]);
    m_pStampData = std::move(stamp);
    m_nStampWidth = r.right - r.left;
    m_nStampHeight = r.bottom - r.top;
}
