// What owns photo-ops lying on its faces (buildings): a scene object that
// is also this is told when one of them changes its red flags or goes away,
// so that its threat status follows them and no slot keeps a deleted
// photo-op.
#pragma once

class CPhotoOp;

class CPhotoOpOwner {
public:
    // A photo-op of this owner gained or lost a red flag, or went away.
    virtual void UpdateThreatStatus() = 0;
    // The photo-op is being deleted, by its owner or by anyone else; the
    // owner forgets it here. It no longer counts as red-flagged.
    virtual void OnPhotoOpDeleted(CPhotoOp* pPhotoOp) = 0;

protected:
    ~CPhotoOpOwner() = default;
};
