// What the null backend records, and the buffer and draw checks every
// backend relies on.
#include "NullDevice.h"

#include <gtest/gtest.h>

#include <cstring>

using nulltest::NullDevice;

// Each recorded draw must keep the state in force when it was issued. Texture, world matrix and
// blend flag change between the three draws, so a recorder that kept only the latest state would
// show the last object's values three times.
TEST(NullBackend, RecordsTheDrawOrderOfASmallScene)
{
    NullDevice device;
    IDirect3DTexture9* ground = nullptr;
    IDirect3DTexture9* house = nullptr;
    device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &ground, nullptr);
    device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &house, nullptr);
    IDirect3DVertexBuffer9* quad = nullptr;
    // Four vertices of 32 bytes: format 0x112 is a position (12), a normal (12) and one texture
    // coordinate pair (8). The stride given to SetStreamSource must match this, since the draw is
    // checked against the buffer's size.
    device->CreateVertexBuffer(4 * 32, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED, &quad, nullptr);
    IDirect3DIndexBuffer9* indices = nullptr;
    device->CreateIndexBuffer(6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr);

    // Clearing depth as well as colour relies on the depth buffer that NullDevice asks for when it
    // creates the device.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    device->BeginScene();
    device->SetFVF(0x112);
    device->SetStreamSource(0, quad, 0, 32);
    device->SetIndices(indices);
    D3DXMATRIX world;
    // The second and third objects share a texture, so only their x and blend values can tell
    // their records apart. The same table drives the draws and the checks, which makes its order
    // the expected draw order.
    const struct {
        IDirect3DTexture9* texture;
        float x;
        BOOL blend;
    } objects[] = {{ground, 0, FALSE}, {house, 10, FALSE}, {house, 20, TRUE}};
    for (const auto& object : objects) {
        D3DXMatrixTranslation(&world, object.x, 0, 0);
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetTexture(0, object.texture);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, object.blend);
        EXPECT_EQ(D3D_OK, device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2));
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);

    const auto& draws = device.Recorder().Draws();
    ASSERT_EQ(3u, draws.size());
    for (std::size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(objects[i].texture, draws[i].textures[0]) << i;
        // _41 holds the x translation in Direct3D's row-vector matrices, so the house drawn at 10
        // must be recorded with 10 there.
        EXPECT_EQ(objects[i].x, draws[i].world._41) << i;
        EXPECT_EQ(DWORD(objects[i].blend), draws[i].renderState[D3DRS_ALPHABLENDENABLE]) << i;
        EXPECT_TRUE(draws[i].indexed);
        EXPECT_EQ(0x112u, draws[i].fvf);
        EXPECT_TRUE(draws[i].technique.empty());
    }
    ASSERT_EQ(1u, device.Recorder().Clears().size());
    EXPECT_EQ(0xFF102030u, device.Recorder().Clears()[0].color);
    EXPECT_EQ(1, device.Recorder().Presents());
    device->SetTexture(0, nullptr);
    // The textures are released only after the checks, because the records are compared with these
    // very pointers.
    ground->Release();
    house->Release();
    quad->Release();
    indices->Release();
}

TEST(NullBackend, ReadingTheBackBufferReturnsTheClearColour)
{
    NullDevice device(16, 8);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    // The copy has the size and format of the back buffer and lies in system memory, where the
    // test can lock it and read the pixels.
    device->CreateOffscreenPlainSurface(16, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    ASSERT_EQ(D3D_OK, device->GetRenderTargetData(backBuffer, copy));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, copy->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    // This is the last pixel of the 16 by 8 surface: row 7, column 15, four bytes to a pixel.
    // Looking at the far corner shows that the clear and the copy reached the whole surface. The
    // row step is Pitch and not 16 * 4, since a surface may pad its rows.
    const BYTE* pixel = static_cast<const BYTE*>(locked.pBits) + 7 * locked.Pitch + 15 * 4;
    // B, G, R, A in memory.
    EXPECT_EQ(0x99, pixel[0]);
    EXPECT_EQ(0x66, pixel[1]);
    EXPECT_EQ(0x33, pixel[2]);
    EXPECT_EQ(0xFF, pixel[3]);
    copy->UnlockRect();
    // A read-back needs a plain surface of the same size.
    IDirect3DSurface9* small = nullptr;
    // Format and pool are the same as for the copy that worked, so the width of 8 instead of 16 is
    // the only reason left for a refusal.
    device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &small, nullptr);
    EXPECT_EQ(D3DERR_INVALIDCALL, device->GetRenderTargetData(backBuffer, small));
    small->Release();
    copy->Release();
    backBuffer->Release();
}

TEST(Buffers, LocksMustLieInsideTheBuffer)
{
    NullDevice device;
    IDirect3DVertexBuffer9* buffer = nullptr;
    device->CreateVertexBuffer(100, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &buffer, nullptr);
    struct Case {
        UINT offset, size;
        HRESULT result;
    };
    // Size 0 means everything from the offset to the end, so {40, 0} locks 60 bytes. {40, 61}
    // would end at 101, one byte too far, and {101, 0} starts beyond the end. In the last case
    // offset plus size wraps round in 32 bits to 0x10, so a check that simply added the two would
    // let it through.
    const Case cases[] = {{0, 0, D3D_OK}, {0, 100, D3D_OK}, {40, 60, D3D_OK}, {40, 0, D3D_OK},
        {40, 61, D3DERR_INVALIDCALL}, {101, 0, D3DERR_INVALIDCALL}, {0xFFFFFFF0u, 0x20, D3DERR_INVALIDCALL}};
    for (const Case& c : cases) {
        // The pointer is cleared for each case, so that a refused lock can be seen to give no
        // address, not one left over from the case before.
        void* data = nullptr;
        EXPECT_EQ(c.result, buffer->Lock(c.offset, c.size, &data, 0)) << c.offset << "+" << c.size;
        if (SUCCEEDED(c.result)) {
            // Writing the whole locked range shows that the pointer is good for its full length.
            // For size 0 that length is worked out here: 100 - 40 = 60 bytes for {40, 0}.
            std::memset(data, 1, c.size ? c.size : 100 - c.offset);
            EXPECT_EQ(D3D_OK, buffer->Unlock());
        } else {
            EXPECT_EQ(nullptr, data);
        }
    }
    // Each successful lock was paired with its unlock and the refused ones left nothing locked, so
    // one more unlock has no lock to end.
    EXPECT_EQ(D3DERR_INVALIDCALL, buffer->Unlock());
    buffer->Release();
}

TEST(Buffers, TheTestHookMakesTheNextLocksFail)
{
    NullDevice device;
    IDirect3DIndexBuffer9* indices = nullptr;
    device->CreateIndexBuffer(24000 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr);
    // This must come after the device is made, because NullDevice's constructor resets the hooks.
    // Its destructor resets them again, so a count left over cannot reach the next test.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 1;
    void* data = nullptr;
    // Locking the whole buffer is a valid request, so only the hook can refuse it. That failure
    // uses up the count of 1, and the identical call after it succeeds.
    EXPECT_EQ(D3DERR_INVALIDCALL, indices->Lock(0, 0, &data, 0));
    EXPECT_EQ(D3D_OK, indices->Lock(0, 0, &data, 0));
    indices->Unlock();
    indices->Release();
}

TEST(Draws, ReadingPastTheBoundBuffersIsRefused)
{
    NullDevice device;
    IDirect3DVertexBuffer9* vertices = nullptr;
    device->CreateVertexBuffer(4 * 12, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &vertices, nullptr);
    IDirect3DIndexBuffer9* indices16 = nullptr;
    IDirect3DIndexBuffer9* indices32 = nullptr;
    device->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices16, nullptr);
    device->CreateIndexBuffer(6 * 4, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &indices32, nullptr);
    device->SetFVF(D3DFVF_XYZ);
    device->SetStreamSource(0, vertices, 0, 12);
    struct Case {
        IDirect3DIndexBuffer9* indices;
        D3DPRIMITIVETYPE type;
        UINT start, primitives;
        HRESULT result;
    };
    // The vertex buffer holds 4 vertices and both index buffers hold 6 indices. A strip of 2
    // triangles needs 2 + 2 = 4 vertices and fits; a line from vertex 3 needs vertex 4 and does
    // not. With indices, start 3 and 2 triangles need 3 + 6 = 9, while start 3 and 1 triangle need
    // exactly 6. The 32-bit rows show that the limit counts indices by their own size, not bytes.
    const Case cases[] = {
        {nullptr, D3DPT_TRIANGLESTRIP, 0, 2, D3D_OK},
        {nullptr, D3DPT_TRIANGLEFAN, 0, 3, D3DERR_INVALIDCALL},  // five vertices from four
        {nullptr, D3DPT_LINELIST, 2, 1, D3D_OK},
        {nullptr, D3DPT_LINELIST, 3, 1, D3DERR_INVALIDCALL},
        {indices16, D3DPT_TRIANGLELIST, 0, 2, D3D_OK},
        {indices16, D3DPT_TRIANGLELIST, 3, 2, D3DERR_INVALIDCALL},
        {indices32, D3DPT_TRIANGLELIST, 3, 1, D3D_OK},
        {indices32, D3DPT_TRIANGLELIST, 4, 1, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        HRESULT result;
        if (c.indices) {
            device->SetIndices(c.indices);
            result = device->DrawIndexedPrimitive(c.type, 0, 0, 4, c.start, c.primitives);
        } else {
            result = device->DrawPrimitive(c.type, c.start, c.primitives);
        }
        EXPECT_EQ(c.result, result) << "type " << c.type << " start " << c.start << " count " << c.primitives;
    }
    // Indices that name vertices beyond the buffer are refused too.
    void* data = nullptr;
    indices16->Lock(0, 0, &data, 0);
    // Only the last index, 4, lies beyond vertices 0 to 3. One triangle reads 0, 1, 2 and is
    // accepted; two triangles reach the 4 and are refused.
    const WORD farIndices[6] = {0, 1, 2, 2, 1, 4};
    std::memcpy(data, farIndices, sizeof farIndices);
    indices16->Unlock();
    device->SetIndices(indices16);
    EXPECT_EQ(D3D_OK, device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1));
    EXPECT_EQ(D3DERR_INVALIDCALL, device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2));
    // The base vertex is added to each index before the check: 2 + 2 = 4 is past the end, though
    // the same triangle passed with base 0.
    EXPECT_EQ(D3DERR_INVALIDCALL, device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 4, 0, 1));
    // Here the vertices come from the caller's memory, so the limit is the vertex count passed in
    // the call. With 5 the index 4 is in range, with 4 it is not.
    const float userVertices[5 * 3] = {};
    EXPECT_EQ(D3D_OK, device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 5, 2, farIndices, D3DFMT_INDEX16,
                          userVertices, 12));
    EXPECT_EQ(D3DERR_INVALIDCALL, device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, farIndices,
                                      D3DFMT_INDEX16, userVertices, 12));
    // In Direct3D 9 a draw from user memory leaves stream 0 unset. Binding the buffer again makes
    // the null binding that follows a real change.
    device->SetStreamSource(0, vertices, 0, 12);
    // Without a vertex buffer nothing is drawn.
    device->SetStreamSource(0, nullptr, 0, 0);
    EXPECT_EQ(D3DERR_INVALIDCALL, device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    device->SetIndices(nullptr);
    vertices->Release();
    indices16->Release();
    indices32->Release();
}

TEST(VertexFormats, SizesOfTheFormatsTheProgramUses)
{
    struct Case {
        DWORD fvf;
        UINT size;
    };
    // The sizes add up by part: 0x452 is position 12, normal 12, diffuse 4 and four texture pairs
    // 32, together 60. XYZRHW and XYZW positions take 16 bytes. Four blend weights add 16 to the
    // position even when the last is packed bytes, so that row is 28 + 12 + 8 = 48. TEXCOORDSIZE3
    // makes the one texture set 12 bytes instead of 8.
    const Case cases[] = {{D3DFVF_XYZ, 12}, {D3DFVF_XYZ | D3DFVF_NORMAL, 24}, {0x112, 32}, {0x102, 20}, {0x212, 40},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28}, {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {D3DFVF_XYZW | D3DFVF_DIFFUSE, 20}, {0x452, 60},
        {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1, 48},
        {D3DFVF_XYZB1 | D3DFVF_NORMAL, 28},
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24}};
    for (const Case& c : cases)
        EXPECT_EQ(c.size, D3DXGetFVFVertexSize(c.fvf)) << std::hex << c.fvf;
}

TEST(VertexFormats, DeclarationsPlaceTheirElementsByUsage)
{
    // The bump layout: float4 position, normal, uv, tangent, binormal (60 bytes).
    const D3DVERTEXELEMENT9 bump[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 16, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0}, {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 36, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
        {0, 48, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BINORMAL, 0}, D3DDECL_END()};
    // The range covers the five real elements and leaves out the end marker.
    const auto layout = platform::gfx::VertexLayout::FromDeclaration({bump, bump + 5});
    // The last element starts at 48 and takes three floats, 12 bytes, which ends the vertex at 60.
    EXPECT_EQ(60u, layout.stride);
    EXPECT_TRUE(layout.Has(platform::gfx::kTangent));
    EXPECT_TRUE(layout.Has(platform::gfx::kBinormal));
    // A position of four floats does not by itself make vertices pretransformed; the usage here is
    // POSITION, not POSITIONT.
    EXPECT_FALSE(layout.pretransformed);
}
