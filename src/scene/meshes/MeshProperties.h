// Mesh-properties records: how one named mesh is loaded and drawn (up to four
// X files by level of detail with their pixel thresholds, a shadow mesh, a
// normal map, brightness, contrast, scale and orientation), its option flags,
// the class of scene object made from it and its vehicle tuning. Each record
// is the file "Models\<MeshName>.smp"; all are read at start, live in one
// list for the whole run and are written back, each whole or not at all,
// when they are deleted at exit. Beside them the class keeps the vehicle
// physics values of the registry section "Globals". Main thread only.
#pragma once

#include "app/xml/XmlDocument.h"
#include "app/xml/XmlFileSnapshot.h"
#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/objects/Properties.h"

#include <string>
#include <vector>

// The Flags word of a record.
using MESHFLAGS = DWORD;

class CMeshProperties : public CProperties {
public:
    static constexpr int kNameSize = 261;
    static constexpr int kLodCount = 4;
    // The root element of a record's file.
    static constexpr const char* kRootName = "MeshProperties";

    // Origin modes (Flags & kOriginMask).
    static constexpr DWORD kOriginMask = 0x7;
    static constexpr DWORD kOriginNative = 1;
    static constexpr DWORD kOriginBottomCenter = 2;
    static constexpr DWORD kOriginCenter = 4;
    // Terrain-follow modes (Flags & kTerrainFollowMask).
    static constexpr DWORD kTerrainFollowMask = 0xF0;
    static constexpr DWORD kFreeRotation = 16;
    static constexpr DWORD kLockToXYPlane = 32;
    static constexpr DWORD kLockToTerrain = 64;
    // Option bits.
    static constexpr DWORD kDrawBackfaces = 0x100;
    static constexpr DWORD kSpecularLighting = 0x200;
    static constexpr DWORD kDefaultVehicle = 0x400;
    static constexpr DWORD kAttractModeProp = 0x800;
    static constexpr DWORD kLoresInvisible = 0x1000;
    static constexpr DWORD kLoresHighResolution = 0x2000;
    static constexpr DWORD kSceneSchema = 0x4000;
    static constexpr DWORD kChameleon = 0x10000;
    static constexpr DWORD kSpecularityMud = 0x20000;
    static constexpr DWORD kExhaustHeadlights = 0x40000;
    static constexpr DWORD kParticipatesInCollisions = 0x80000;
    static constexpr DWORD kReactsToCollisions = 0x100000;
    static constexpr DWORD kTakesDamage = 0x200000;
    static constexpr DWORD kAlphaTest = 0x400000;
    static constexpr DWORD kCastsShadow = 0x800000;
    static constexpr DWORD kProximityTransparency = 0x1000000;
    static constexpr DWORD kUseNormalMap = 0x2000000;

    // What a new record gets: bottom-centre origin, free rotation, collisions.
    static constexpr DWORD kDefaultFlags = 0x80012;
    static constexpr int kDefaultClass = 6;
    static constexpr float kDefaultScalingFactor = 1.0f;

    // A new record for an X file: its mesh name is the file name without a
    // trailing ".x"; the file is LOD 0 and the shadow mesh.
    explicit CMeshProperties(const char* xFileName);
    // The .smp reader.
    CMeshProperties(const char* meshName, CXmlDocument* pDoc, XMLNODE root);
    // Writes the record's file; the last record also writes "Globals".
    ~CMeshProperties() override;
    int GetPropertiesType() override { return kMeshProperties; }

    // The whole list.
    static void LoadAll();
    static void LoadFile(const char* name);
    static void DeleteAll();
    static int GetCount() { return s_nCount; }

    // Lookups; null when nothing matches. Names compare without case.
    static CMeshProperties* GetByMeshName(const char* name);
    static CMeshProperties* GetByXFileName(const char* file);
    // For a box about a record that GetByMeshName did not find: its file and
    // why the record is not there ("Models\Apple.smp: it is missing").
    static std::string DescribeMissingRecord(const char* name);
    // The box "Mesh property not found: name" of a scene element naming a
    // record that is not there, with the record's file and why: once a run
    // for each name, however many elements name it. Nothing for a name the
    // program could not hold, which was said where it was read, nor for a
    // record whose file did not read at the start, said then. bByXFile: the
    // element names the record by its X file (older scenes).
    static void SayRecordNotFound(HWND hOwner, const char* pszCaption, const std::string& name, bool bByXFile);
    static CMeshProperties* GetFirst() { return s_pFirst; }
    CMeshProperties* GetNext() const { return m_pNext; }
    static CMeshProperties* GetFirstVehicle();
    CMeshProperties* GetNextVehicle() const;
    static CMeshProperties* GetDefaultVehicle();
    static CMeshProperties* GetRandomVehicle();
    // A new[] array of the attract-mode props for the caller to delete[].
    static int GetAttractModeProps(CMeshProperties*** pppProps);

    void GetMeshName(char* buffer) const;
    const char* GetMeshName() const { return m_szMeshName; }
    void SetMeshName(const char* name);
    void GetXFileName(char* buffer) const;
    const char* GetXFileName() const { return m_szXFile[0]; }
    float GetScalingFactor() const { return m_fScalingFactor; }
    MESHFLAGS GetFlags() const { return m_dwFlags; }
    int GetClass() const { return m_nClass; }
    void SetClass(int nClass) { m_nClass = nClass; }
    void SetOriginMode(int mode) { m_dwFlags = DWORD(mode) | (m_dwFlags & ~kOriginMask); }
    int GetTerrainFollowMode() const { return int(m_dwFlags & kTerrainFollowMask); }
    void SetTerrainFollowMode(int mode) { m_dwFlags = DWORD(mode) | (m_dwFlags & ~kTerrainFollowMask); }
    DRIVINGDYNAMICS* GetDrivingDynamics() { return &m_DrivingDynamics; }

    static float GetGravity() { return s_fGravity; }
    static void SetGravity(float f) { s_fGravity = f; }
    static float GetDustIntensity() { return s_fDustIntensity; }
    static void SetDustIntensity(float f);
    static float GetTireDebrisFactor() { return s_fTireDebrisFactor; }
    static void SetTireDebrisFactor(float f) { s_fTireDebrisFactor = f; }

    // Orders the levels of detail by MinimumPixels, largest first, empty
    // levels last.
    void SortLODs();
    // Writes "Models\<MeshName without .x>.smp"; false (and a log line) when
    // the file could not be written, which then keeps its old contents.
    // A file that was there but could not be read is left alone.
    bool WriteFile() const;

    // The fields, which the mesh-properties editor reads and writes in place.
    char m_szMeshName[kNameSize];
    char m_szShadowMesh[kNameSize];
    char m_szNormalMap[kNameSize];
    int m_nMinimumPixels[kLodCount];
    char m_szXFile[kLodCount][kNameSize];
    float m_fBrightness;
    float m_fContrast;
    float m_fScalingFactor;
    D3DXMATRIX m_matTransform;
    MESHFLAGS m_dwFlags;
    int m_nClass;
    DRIVINGDYNAMICS m_DrivingDynamics;

private:
    void Construct();
    void ReadDocument(CXmlDocument* pDoc, XMLNODE root);
    void ReadLods(CXmlDocument* pDoc, XMLNODE xfiles);
    void BuildDocument(CXmlDocument* pDoc) const;
    static void WriteGlobals();
    // "Models\<MeshName without .x>.smp".
    std::string FilePath() const;
    void LogBadField(const char* pszField) const;
    float FiniteOr(float fValue, float fDefault, const char* pszField) const;
    // Files that exist but could not be read this run, or were read under
    // another root element: never written over.
    static bool IsUnreadableFile(const std::string& path);

    CMeshProperties* m_pPrev = nullptr;
    CMeshProperties* m_pNext = nullptr;
    // The file as read or last written; written at exit only when changed.
    mutable CXmlFileSnapshot m_Saved;

    static CMeshProperties* s_pFirst;
    static CMeshProperties* s_pLast;
    static int s_nCount;
    static std::vector<std::string> s_UnreadableFiles;
    static float s_fGravity;
    static float s_fDustIntensity;
    static float s_fTireDebrisFactor;
};
